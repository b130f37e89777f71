/*
 * The fetch commands' window-free texts under libFuzzer.  The input's lines
 * are a URL, a second URL, and a server, login name, password and proxy
 * for ftpget.  Every result must fit its buffer and keep its promises: a
 * password in a URL never shows, origins compare alike both ways, base64
 * has its exact length and alphabet, the login rules fill only what fits,
 * a size reads back from its own text.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "inettext.h"

static std::vector<std::string> Fuzz_Lines(const uint8_t *data, size_t size)
{
    std::vector<std::string> lines;
    std::string input((const char *)data, size);
    size_t start = 0;
    while (lines.size() < 6) {
        size_t end = input.find('\n', start);
        lines.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    while (lines.size() < 6)
        lines.push_back("");
    for (std::string &line : lines)
        line = line.c_str();    /* as a command argument: up to its first NUL */
    return lines;
}

static void Fuzz_ShownUrl(const std::string &url)
{
    for (size_t size : { (size_t)1, (size_t)16, (size_t)INET_TEXT_SIZE }) {
        std::vector<char> out(size + 8, '#');
        Inet_ShownUrl(url.c_str(), out.data(), size);
        if (strnlen(out.data(), size) >= size || out[size] != '#')
            abort();
    }
    /* "scheme://user:secret@host": the shown text has no "secret@". */
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return;
    std::string authority = url.substr(scheme + 3, url.find_first_of("/?#", scheme + 3) - scheme - 3);
    size_t at = authority.rfind('@'), colon = authority.find(':');
    if (at == std::string::npos || colon == std::string::npos || colon > at)
        return;
    std::string secret = authority.substr(colon + 1, at - colon - 1);
    char shown[4096];
    Inet_ShownUrl(url.c_str(), shown, sizeof shown);
    std::string text = shown;
    std::string shownAuthority = text.substr(scheme + 3, text.find_first_of("/?#", scheme + 3) - scheme - 3);
    if (!secret.empty() && secret != "****" && shownAuthority.find(":" + secret + "@") != std::string::npos)
        abort();
}

static void Fuzz_Base64(const std::string &text)
{
    char out[INET_TEXT_SIZE + 8];
    memset(out, '#', sizeof out);
    size_t length = Inet_Base64(text.data(), text.size(), out, INET_TEXT_SIZE);
    size_t expected = (text.size() + 2) / 3 * 4;
    if (expected + 1 > INET_TEXT_SIZE) {
        if (length != 0 || out[0] != '\0')
            abort();
    } else if (length != expected || strlen(out) != expected ||
               strspn(out, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") != expected) {
        abort();
    }
    if (out[INET_TEXT_SIZE] != '#')
        abort();
}

static void Fuzz_Login(const std::vector<std::string> &f)
{
    for (bool proxySwitch : { false, true }) {
        FtpLogin login;
        FtpLoginResult result = Ftp_LoginRules(f[2].c_str(), f[3].c_str(), f[4].c_str(), proxySwitch,
                                               f[5].c_str(), "user", &login);
        if (strnlen(login.server, INET_TEXT_SIZE) >= INET_TEXT_SIZE ||
            strnlen(login.login, INET_TEXT_SIZE) >= INET_TEXT_SIZE ||
            strnlen(login.password, INET_TEXT_SIZE) >= INET_TEXT_SIZE)
            abort();
        if (result != FTP_LOGIN_OK)
            continue;
        bool proxied = proxySwitch && !f[5].empty();
        if (login.login[0] == '\0' || (proxied && strchr(login.login, '@') == NULL))
            abort();
        if (!proxySwitch && login.port == 0 && strcmp(login.server, f[2].c_str()) != 0)
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> f = Fuzz_Lines(data, size);
    Fuzz_ShownUrl(f[0]);
    Fuzz_Base64(f[4]);
    if (Inet_SameOrigin(f[0].c_str(), f[1].c_str()) != Inet_SameOrigin(f[1].c_str(), f[0].c_str()))
        abort();
    if (Inet_SameOrigin(f[0].c_str(), f[1].c_str()) && !Inet_SameOrigin(f[0].c_str(), f[0].c_str()))
        abort();
    char headers[INET_TEXT_SIZE];
    if (Urlget_Headers(f[3].c_str(), f[4].c_str(), headers, sizeof headers) &&
        (strlen(headers) >= sizeof headers || strncmp(headers, "Accept: *.*\n", 12) != 0))
        abort();
    Fuzz_Login(f);
    /* A size is read back from its own decimal text. */
    unsigned long long length;
    if (Inet_ParseSize(f[1].c_str(), &length)) {
        char again[32];
        snprintf(again, sizeof again, "%llu", length);
        unsigned long long reread;
        if (!Inet_ParseSize(again, &reread) || reread != length)
            abort();
    }
    Ftp_SizeReply(f[1].c_str(), &length);
    Ftp_IsCompletion(f[1].c_str());
    return 0;
}
