#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "inettext.h"

struct Base64Case {
    const char *plain;
    const char *encoded;
};

TEST(InetBase64, EncodesWithPaddingAndNoLineBreaks)
{
    const Base64Case cases[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ==" },
        { "\xff\xfe\xfd>?", "//79Pj8=" },
        /* Long enough that a line-breaking encoder would break it. */
        { "korv:0123456789012345678901234567890123456789012345678901234567890123456789",
          "a29ydjowMTIzNDU2Nzg5MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5" },
    };
    for (const Base64Case &c : cases) {
        char out[256];
        EXPECT_EQ(Inet_Base64(c.plain, strlen(c.plain), out, sizeof out), strlen(c.encoded)) << c.plain;
        EXPECT_STREQ(out, c.encoded);
    }
}

TEST(InetBase64, RefusesWhatDoesNotFitWithItsTerminator)
{
    char out[5] = "xxxx";
    EXPECT_EQ(Inet_Base64("foo", 3, out, 5), 4u);
    EXPECT_EQ(Inet_Base64("fooo", 4, out, 5), 0u);
    EXPECT_STREQ(out, "");
    char four[4] = "abc";
    EXPECT_EQ(Inet_Base64("foo", 3, four, 4), 0u);
    EXPECT_STREQ(four, "");
}

TEST(InetHeaders, AcceptAloneOrWithBasicAuthorisation)
{
    char out[INET_TEXT_SIZE];
    ASSERT_TRUE(Urlget_Headers(NULL, NULL, out, sizeof out));
    EXPECT_STREQ(out, "Accept: *.*\n");
    ASSERT_TRUE(Urlget_Headers("Aladdin", "open sesame", out, sizeof out));
    EXPECT_STREQ(out, "Accept: *.*\nAuthorization: basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\n");
}

/* "user:password" of 165 characters is the most that fits a 256-byte header. */
TEST(InetHeaders, CredentialsUpTo165CharactersFitAndLongerAreRefused)
{
    char out[INET_TEXT_SIZE];
    std::string user(100, 'u');
    EXPECT_TRUE(Urlget_Headers(user.c_str(), std::string(64, 'p').c_str(), out, sizeof out));
    EXPECT_EQ(strlen(out), 254u);
    EXPECT_FALSE(Urlget_Headers(user.c_str(), std::string(65, 'p').c_str(), out, sizeof out));
    EXPECT_EQ(out[0], '\0') << "nothing of the credentials is left behind";
    EXPECT_FALSE(Urlget_Headers(std::string(300, 'u').c_str(), "p", out, sizeof out));
    EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, '\0'))
        << "the whole buffer is wiped";
}

struct SizeCase {
    const char *text;
    bool valid;
    unsigned long long size;
};

/* A Content-Length, or the number in an FTP "213" reply to SIZE. */
TEST(InetSizes, DecimalSizesUpTo64BitsAndNothingElse)
{
    const SizeCase cases[] = {
        { "10000", true, 10000 },
        { " 0 ", true, 0 },
        { "5368709120", true, 5368709120ULL },
        { "18446744073709551615", true, ~0ULL },
        { "18446744073709551616", false, 0 },
        { "", false, 0 },
        { "12x", false, 0 },
        { "-1", false, 0 },
        { "1 2", false, 0 },
    };
    for (const SizeCase &c : cases) {
        unsigned long long size = 7;
        EXPECT_EQ(Inet_ParseSize(c.text, &size), c.valid) << c.text;
        EXPECT_EQ(size, c.valid ? c.size : 7) << c.text;
    }
    unsigned long long size = 0;
    EXPECT_TRUE(Ftp_SizeReply("213 10000", &size));
    EXPECT_EQ(size, 10000u);
    EXPECT_FALSE(Ftp_SizeReply("550 SIZE not allowed in ASCII mode.", &size));
    EXPECT_FALSE(Ftp_SizeReply("2130", &size));
}

TEST(InetSizes, OnlyA2xxReplySaysTheTransferCompleted)
{
    const struct {
        const char *reply;
        bool complete;
    } cases[] = {
        { "226 Transfer complete.", true },
        { "250-Done", true },
        { "426 Connection closed; transfer aborted.", false },
        { "451 Local error", false },
        { "", false },
        { "22", false },
        { "2xx ok", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ftp_IsCompletion(c.reply), c.complete) << c.reply;
}

TEST(InetShownUrl, APasswordInTheUrlIsHidden)
{
    const struct { const char *url, *shown; } cases[] = {
        { "http://host/a:b@c", "http://host/a:b@c" },
        { "http://user:pw@host/x", "http://user:****@host/x" },
        { "ftp://user:p@ss@host", "ftp://user:****@host" },
        { "http://user@host:80/", "http://user@host:80/" },
        { "http://host:8080/?q=a:b@c", "http://host:8080/?q=a:b@c" },
        { "no scheme:pw@host", "no scheme:pw@host" },
    };
    for (const auto &c : cases) {
        char out[INET_TEXT_SIZE];
        Inet_ShownUrl(c.url, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.url;
    }
    char small[12];
    Inet_ShownUrl("http://u:secret@h", small, sizeof small);
    EXPECT_STREQ(small, "http://u:**");
}

struct LoginCase {
    const char *server, *id, *password;
    bool proxySwitch;
    const char *proxy;
    const char *wantServer, *wantLogin, *wantPassword;
    unsigned short wantPort;
};

TEST(FtpgetLogin, AnonymousProxyAndPortRules)
{
    const LoginCase cases[] = {
        { "host", ".", ".", false, NULL, "host", "anonymous", "", 0 },
        { "host", "", "pw", false, NULL, "host", "anonymous", "pw", 0 },
        { "host", "id", "pw", false, NULL, "host", "id", "pw", 0 },
        { "host:2121", "id", "pw", false, NULL, "host", "id", "pw", 2121 },
        { "gate.example", ".", ".", true, "", "gate.example", "anonymous", "", 1555 },
        { "host", "id", "pw", true, "", "host", "id", "pw", 1555 },
        { "host", ".", ".", true, "gate", "gate", "anonymous@host", "me@", 1555 },
        { "host", "id", "pw", true, "gate", "gate", "id@host", "pw", 1555 },
        { "host:2121", ".", ".", true, "gate:3000", "gate", "anonymous@host:2121", "me@", 3000 },
        /* Not a port: kept as part of the name. */
        { "::1", "id", "pw", false, NULL, "::1", "id", "pw", 0 },
        { "host:99999", "id", "pw", false, NULL, "host:99999", "id", "pw", 0 },
        { "host:", "id", "pw", false, NULL, "host:", "id", "pw", 0 },
    };
    for (const LoginCase &c : cases) {
        FtpLogin login;
        ASSERT_EQ(Ftp_LoginRules(c.server, c.id, c.password, c.proxySwitch, c.proxy, "me", &login),
                  FTP_LOGIN_OK) << c.server << " " << c.id;
        EXPECT_STREQ(login.server, c.wantServer) << c.server << " " << c.id;
        EXPECT_STREQ(login.login, c.wantLogin) << c.server << " " << c.id;
        EXPECT_STREQ(login.password, c.wantPassword) << c.server << " " << c.id;
        EXPECT_EQ(login.port, c.wantPort) << c.server << " " << c.id;
    }
}

TEST(FtpgetLogin, NamesThatDoNotFitAreRefused)
{
    FtpLogin login;
    std::string s200(200, 's'), s256(256, 's'), id60(60, 'i');
    EXPECT_EQ(Ftp_LoginRules(s256.c_str(), "id", "pw", false, NULL, "me", &login), FTP_LOGIN_SERVER_TOO_LONG);
    EXPECT_EQ(Ftp_LoginRules("h", s256.c_str(), "pw", false, NULL, "me", &login), FTP_LOGIN_NAME_TOO_LONG);
    EXPECT_EQ(Ftp_LoginRules("h", "id", s256.c_str(), false, NULL, "me", &login), FTP_LOGIN_PASSWORD_TOO_LONG);
    /* 200 + "@" + 60 = 261 characters: the proxied login name does not fit. */
    EXPECT_EQ(Ftp_LoginRules(s200.c_str(), id60.c_str(), "pw", true, "gate", "me", &login),
              FTP_LOGIN_NAME_TOO_LONG);
    EXPECT_EQ(Ftp_LoginRules("h", ".", ".", true, "gate", std::string(255, 'm').c_str(), &login),
              FTP_LOGIN_PASSWORD_TOO_LONG);
    EXPECT_EQ(Ftp_LoginRules("h", ".", ".", true, s256.c_str(), "me", &login), FTP_LOGIN_SERVER_TOO_LONG);
    /* Exactly 255 characters fit. */
    std::string s254(254, 's');
    EXPECT_EQ(Ftp_LoginRules(s254.c_str(), ".", ".", true, "gate", "me", &login), FTP_LOGIN_NAME_TOO_LONG);
    EXPECT_EQ(Ftp_LoginRules(std::string(245, 's').c_str(), ".", ".", true, "gate", "me", &login), FTP_LOGIN_OK);
    EXPECT_EQ(strlen(login.login), 255u);
}

TEST(InetSameOrigin, SchemeHostAndPortWithTheirDefaults)
{
    const struct { const char *a, *b; bool same; } cases[] = {
        { "http://Host/a", "HTTP://host/b?c", true },
        { "http://host/", "http://host:80/x", true },
        { "https://host/", "https://host:443", true },
        { "http://user:pw@host:8080/", "http://host:8080/other", true },
        { "http://host/", "https://host/", false },
        { "http://host/", "http://host:8080/", false },
        { "http://127.0.0.1:5000/", "http://localhost:5000/", false },
        { "http://host/", "http://host.evil/", false },
        { "http://host/@evil/", "http://evil/", false },
        { "http://host/", "/relative", false },
        { "http://host:99999999999/", "http://host:99999999999/", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Inet_SameOrigin(c.a, c.b), c.same) << c.a << " " << c.b;
}
