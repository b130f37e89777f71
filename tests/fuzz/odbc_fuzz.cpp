/*
 * The ODBC listing's value texts under libFuzzer: a column's SQL type, its
 * scale and the bytes a driver left in the value, then a line of cells and
 * a driver message with a password in it.  Every text fits its buffer (254
 * characters for a value), a line ends in CR LF within its 16 KiB, and the
 * password never survives the hiding.
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include <fuzzer/FuzzedDataProvider.h>
#include "odbctext.h"
#include "../unit/odbc_fake_clock.h"

static const int kTypes[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -6, -7, -4, 0, 99 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    int sqlType = input.PickValueInArray(kTypes);
    int scale = input.ConsumeIntegralInRange<int>(-5, 400);
    bool isNull = input.ConsumeBool();
    std::string secret = input.ConsumeRandomLengthString(100);
    std::string message = input.ConsumeRandomLengthString(1100);
    int width = input.ConsumeIntegralInRange<int>(-1, 300);
    unsigned long displayWidth = input.ConsumeIntegral<uint32_t>();

    /* The value as fetched: at most the fetch size, a character value
     * terminated as the driver terminates it. */
    OdbcFetch fetch = Odbc_FetchFor(sqlType);
    std::vector<uint8_t> value = input.ConsumeBytes<uint8_t>(ODBC_CHAR_FETCH_SIZE);
    value.resize(fetch.size > 0 ? (size_t)fetch.size : 1, 0);
    if (fetch.cType == ODBC_C_CHAR)
        value.back() = 0;

    char text[ODBC_VALUE_TEXT_SIZE];
    Odbc_ValueText(sqlType, scale, isNull ? NULL : value.data(), kFakeClock, text);
    if (strnlen(text, sizeof text) > ODBC_VALUE_TEXT_MAX)
        abort();
    if ((isNull || fetch.cType == ODBC_C_NONE) && strcmp(text, "(null)") != 0)
        abort();

    OdbcLine *line = new OdbcLine;
    int columnWidth = Odbc_ColumnWidth(displayWidth);
    if (columnWidth < 1 || columnWidth > 255)
        abort();
    for (int i = 0; i < 80; i++)
        line->Cell(text, i % 2 ? width : columnWidth);
    const char *finished = line->End();
    size_t length = strlen(finished);
    if (length >= ODBC_LINE_SIZE || length < 2 || strcmp(finished + length - 2, "\r\n") != 0)
        abort();
    delete line;

    std::vector<char> shown(message.begin(), message.end());
    shown.push_back('\0');
    Odbc_HideSecret(shown.data(), shown.size(), secret.c_str());
    const std::string hidden = secret.c_str();      /* as the command holds it */
    if (!hidden.empty() && hidden.find('*') == std::string::npos && strstr(shown.data(), hidden.c_str()))
        abort();
    return 0;
}
