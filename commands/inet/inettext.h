/*
 * The window-free texts of the fetch commands: base64, urlget's request
 * headers and the URL as the windows show it, and ftpget's login rules.
 * Every result goes into a caller's buffer of a stated size and is never
 * cut: a text that does not fit is refused.
 */
#ifndef INETTEXT_H
#define INETTEXT_H

#include <stddef.h>

#define INET_TEXT_SIZE 256      /* status texts, headers, names: 255 characters */

/* Sets the bytes to 0 in a way the compiler keeps, for buffers that held
 * a password or credentials. */
void Inet_Wipe(void *data, size_t size);

/* RFC 2045 base64 of the bytes, "=" padded, no line breaks, terminated.
 * The number of characters written, or 0 (out empty) when they and the
 * terminator do not fit in size. */
size_t Inet_Base64(const void *data, size_t length, char *out, size_t size);

/* urlget's request headers: "Accept: *.*\n", followed by
 * "Authorization: basic <base64 of user:password>\n" when a user is given.
 * 0 when they do not fit in size (out is then wiped).  Its own copies of
 * the credentials are wiped before it returns. */
int Urlget_Headers(const char *user, const char *password, char *out, size_t size);

/* The URL as windows and messages show it: a password in its user part
 * ("scheme://user:password@host/...") becomes "****".  Cut to fit. */
void Inet_ShownUrl(const char *url, char *out, size_t size);

/* True when both URLs name the same scheme, host and port (the scheme's
 * own port when none is given), without regard to case: where credentials
 * given for the first may also go. */
bool Inet_SameOrigin(const char *first, const char *second);

/* A size given as decimal digits (a Content-Length), with blanks around
 * them allowed; false for anything else or more than 64 bits. */
bool Inet_ParseSize(const char *text, unsigned long long *size);

/* The size in an FTP server's answer to SIZE ("213 <digits>"); false for
 * any other reply. */
bool Ftp_SizeReply(const char *reply, unsigned long long *size);

/* True for an FTP reply that says a transfer completed: a code of 2xx. */
bool Ftp_IsCompletion(const char *reply);

/* Where and as whom ftpget logs in. */
struct FtpLogin {
    char server[INET_TEXT_SIZE];    /* the name connected to, without a port */
    char login[INET_TEXT_SIZE];
    char password[INET_TEXT_SIZE];
    unsigned short port;            /* 0: the standard FTP port */
};

enum FtpLoginResult {
    FTP_LOGIN_OK,
    FTP_LOGIN_SERVER_TOO_LONG,      /* server or proxy name */
    FTP_LOGIN_NAME_TOO_LONG,        /* login name, alone or with "@" and server */
    FTP_LOGIN_PASSWORD_TOO_LONG,
};

#define FTP_PROXY_PORT 1555

/* ftpget's login rules.  A login name "." or "" is "anonymous", a password
 * "." is empty.  With the -p switch (proxySwitch) the port is 1555; with a
 * proxy name as well, the login name becomes "<login>@<server>", the
 * server the proxy, and an empty password "<windowsUser>@".  The name
 * connected to may end in ":<port>", which then replaces the port. */
FtpLoginResult Ftp_LoginRules(const char *server, const char *id, const char *password,
                              bool proxySwitch, const char *proxy, const char *windowsUser,
                              FtpLogin *out);

#endif
