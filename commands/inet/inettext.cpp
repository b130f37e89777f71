#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include "inettext.h"

size_t Inet_Base64(const void *data, size_t length, char *out, size_t size)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t needed = (length + 2) / 3 * 4;
    if (size == 0)
        return 0;
    if (needed + 1 > size) {
        out[0] = '\0';
        return 0;
    }
    const unsigned char *in = (const unsigned char *)data;
    char *at = out;
    for (size_t i = 0; i < length; i += 3) {
        unsigned long group = (unsigned long)in[i] << 16;
        if (i + 1 < length)
            group |= (unsigned long)in[i + 1] << 8;
        if (i + 2 < length)
            group |= in[i + 2];
        *at++ = alphabet[(group >> 18) & 63];
        *at++ = alphabet[(group >> 12) & 63];
        *at++ = i + 1 < length ? alphabet[(group >> 6) & 63] : '=';
        *at++ = i + 2 < length ? alphabet[group & 63] : '=';
    }
    *at = '\0';
    return needed;
}

void Inet_Wipe(void *data, size_t size)
{
    /* Through a volatile pointer: a plain memset of a buffer that is not
     * read again may be left out by the compiler. */
    volatile unsigned char *at = (volatile unsigned char *)data;
    while (size-- > 0)
        *at++ = 0;
}

int Urlget_Headers(const char *user, const char *password, char *out, size_t size)
{
    static const char accept[] = "Accept: *.*\n";
    if (user == NULL) {
        if (sizeof accept > size)
            return 0;
        memcpy(out, accept, sizeof accept);
        return 1;
    }
    char credentials[INET_TEXT_SIZE];
    int length = snprintf(credentials, sizeof credentials, "%s:%s", user, password);
    char encoded[INET_TEXT_SIZE];
    bool fits = length >= 0 && (size_t)length < sizeof credentials &&
                Inet_Base64(credentials, (size_t)length, encoded, sizeof encoded) > 0;
    /* The plain credentials live no longer than they must. */
    Inet_Wipe(credentials, sizeof credentials);
    if (fits) {
        int written = snprintf(out, size, "%sAuthorization: basic %s\n", accept, encoded);
        fits = written >= 0 && (size_t)written < size;
    }
    Inet_Wipe(encoded, sizeof encoded);
    if (!fits)
        Inet_Wipe(out, size);
    return fits;
}

/* Copies at most count characters of text into out, cut to fit. */
static void Inet_Append(char *out, size_t size, size_t *used, const char *text, size_t count)
{
    if (*used + 1 >= size)
        return;
    if (count > size - 1 - *used)
        count = size - 1 - *used;
    memcpy(out + *used, text, count);
    *used += count;
    out[*used] = '\0';
}

void Inet_ShownUrl(const char *url, char *out, size_t size)
{
    if (size == 0)
        return;
    size_t used = 0;
    out[0] = '\0';
    const char *authority = strstr(url, "://");
    if (authority != NULL) {
        authority += 3;
        size_t span = strcspn(authority, "/?#");
        const char *at = NULL;
        for (size_t i = 0; i < span; i++)
            if (authority[i] == '@')
                at = authority + i;
        const char *colon = at ? (const char *)memchr(authority, ':', (size_t)(at - authority)) : NULL;
        if (colon != NULL) {
            Inet_Append(out, size, &used, url, (size_t)(colon + 1 - url));
            Inet_Append(out, size, &used, "****", 4);
            url = at;
        }
    }
    Inet_Append(out, size, &used, url, strlen(url));
}

struct InetOrigin {
    char scheme[16];
    char host[INET_TEXT_SIZE];
    unsigned long port;
};

/* The scheme, host and port of "scheme://[user[:password]@]host[:port]/...",
 * lower-cased; false when the URL has none of that shape. */
static bool Inet_Origin(const char *url, InetOrigin *origin)
{
    const char *separator = strstr(url, "://");
    size_t schemeLength = separator ? (size_t)(separator - url) : 0;
    if (schemeLength == 0 || schemeLength >= sizeof origin->scheme)
        return false;
    for (size_t i = 0; i < schemeLength; i++)
        origin->scheme[i] = (char)tolower((unsigned char)url[i]);
    origin->scheme[schemeLength] = '\0';
    const char *authority = separator + 3;
    size_t span = strcspn(authority, "/?#");
    for (size_t i = span; i > 0; i--)
        if (authority[i - 1] == '@') {
            span -= i;
            authority += i;
            break;
        }
    const char *colon = (const char *)memchr(authority, ':', span);
    size_t hostLength = colon ? (size_t)(colon - authority) : span;
    if (hostLength == 0 || hostLength >= sizeof origin->host)
        return false;
    for (size_t i = 0; i < hostLength; i++)
        origin->host[i] = (char)tolower((unsigned char)authority[i]);
    origin->host[hostLength] = '\0';
    origin->port = strcmp(origin->scheme, "https") == 0 ? 443 : strcmp(origin->scheme, "http") == 0 ? 80 : 0;
    if (colon != NULL && colon + 1 < authority + span) {
        origin->port = 0;
        for (const char *c = colon + 1; c < authority + span; c++) {
            if (*c < '0' || *c > '9' || origin->port > 65535)
                return false;
            origin->port = origin->port * 10 + (unsigned long)(*c - '0');
        }
    }
    return true;
}

bool Inet_SameOrigin(const char *first, const char *second)
{
    InetOrigin a, b;
    return Inet_Origin(first, &a) && Inet_Origin(second, &b) && strcmp(a.scheme, b.scheme) == 0 &&
           strcmp(a.host, b.host) == 0 && a.port == b.port;
}

bool Inet_ParseSize(const char *text, unsigned long long *size)
{
    while (*text == ' ' || *text == '\t')
        text++;
    unsigned long long value = 0;
    const char *digit = text;
    for (; *digit >= '0' && *digit <= '9'; digit++) {
        unsigned next = (unsigned)(*digit - '0');
        if (value > (~0ULL - next) / 10)
            return false;
        value = value * 10 + next;
    }
    if (digit == text)
        return false;
    while (*digit == ' ' || *digit == '\t' || *digit == '\r' || *digit == '\n')
        digit++;
    if (*digit != '\0')
        return false;
    *size = value;
    return true;
}

bool Ftp_SizeReply(const char *reply, unsigned long long *size)
{
    return strncmp(reply, "213 ", 4) == 0 && Inet_ParseSize(reply + 4, size);
}

bool Ftp_IsCompletion(const char *reply)
{
    return reply[0] == '2' && isdigit((unsigned char)reply[1]) &&
        isdigit((unsigned char)reply[2]) && (reply[3] == ' ' || reply[3] == '-');
}

/* Copies the text into a name field; false when it does not fit. */
static bool Ftp_Copy(char *field, const char *text)
{
    if (strlen(text) >= INET_TEXT_SIZE)
        return false;
    strcpy(field, text);
    return true;
}

/* Takes a ":<port>" (1 to 65535) off the end of the name. */
static void Ftp_TakePort(char *name, unsigned short *port)
{
    char *colon = strchr(name, ':');
    if (colon == NULL || strchr(colon + 1, ':') != NULL || colon[1] == '\0')
        return;
    unsigned long value = 0;
    for (const char *c = colon + 1; *c; c++) {
        if (*c < '0' || *c > '9' || value > 65535)
            return;
        value = value * 10 + (unsigned long)(*c - '0');
    }
    if (value == 0 || value > 65535)
        return;
    *colon = '\0';
    *port = (unsigned short)value;
}

FtpLoginResult Ftp_LoginRules(const char *server, const char *id, const char *password,
                              bool proxySwitch, const char *proxy, const char *windowsUser,
                              FtpLogin *out)
{
    memset(out, 0, sizeof *out);
    if (!Ftp_Copy(out->server, server))
        return FTP_LOGIN_SERVER_TOO_LONG;
    if (!Ftp_Copy(out->login, strcmp(id, ".") == 0 || id[0] == '\0' ? "anonymous" : id))
        return FTP_LOGIN_NAME_TOO_LONG;
    if (!Ftp_Copy(out->password, strcmp(password, ".") == 0 ? "" : password))
        return FTP_LOGIN_PASSWORD_TOO_LONG;
    out->port = proxySwitch ? FTP_PROXY_PORT : 0;
    if (proxySwitch && proxy != NULL && proxy[0] != '\0') {
        char login[INET_TEXT_SIZE];
        int length = snprintf(login, sizeof login, "%s@%s", out->login, out->server);
        if (length < 0 || (size_t)length >= sizeof login)
            return FTP_LOGIN_NAME_TOO_LONG;
        strcpy(out->login, login);
        if (!Ftp_Copy(out->server, proxy))
            return FTP_LOGIN_SERVER_TOO_LONG;
        if (out->password[0] == '\0') {
            length = snprintf(out->password, sizeof out->password, "%s@", windowsUser);
            if (length < 0 || (size_t)length >= sizeof out->password)
                return FTP_LOGIN_PASSWORD_TOO_LONG;
        }
    }
    Ftp_TakePort(out->server, &out->port);
    return FTP_LOGIN_OK;
}
