/*
 * The environment refresh before every launch: the host runs for days, so
 * programs it starts get the environment as the registry holds it now.
 */
#include <stdio.h>
#include <string.h>
#include "launch.h"

#define ENV_TEXT_SIZE 4096

static const char *const systemEnvironmentPath[] = {
    "SYSTEM", "CurrentControlSet", "Control", "Session Manager", "Environment"
};

/* Opens HKLM's environment key one level at a time; null when any level
 * is missing. */
static HKEY Environment_OpenSystemKey(void)
{
    HKEY key = HKEY_LOCAL_MACHINE;
    for (const char *part : systemEnvironmentPath) {
        HKEY next;
        LONG status = RegOpenKeyExA(key, part, 0, KEY_READ, &next);
        if (key != HKEY_LOCAL_MACHINE)
            RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return NULL;
        key = next;
    }
    return key;
}

/* Terminates registry string data of length bytes held in a buffer of
 * ENV_TEXT_SIZE bytes (the data need not carry its own terminator). */
static void Environment_Terminate(char *data, DWORD length)
{
    data[length < ENV_TEXT_SIZE ? length : ENV_TEXT_SIZE - 1] = '\0';
}

/* Expands references to other variables into out; false when that fails
 * or does not fit. */
static bool Environment_Expand(const char *text, char *out)
{
    DWORD needed = ExpandEnvironmentStringsA(text, out, ENV_TEXT_SIZE);
    return needed != 0 && needed <= ENV_TEXT_SIZE;
}

/* The text of the system's string value of that name; false when the key
 * is closed, the value missing, not a string or too long. */
static bool Environment_SystemText(HKEY systemKey, const char *name, char *text)
{
    DWORD type, length = ENV_TEXT_SIZE - 1;
    if (systemKey == NULL ||
        RegQueryValueExA(systemKey, name, NULL, &type, (BYTE *)text, &length) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    Environment_Terminate(text, length);
    return true;
}

/* Sets one variable from one value of key.  For the user's key a name that
 * the system key also holds with a different text becomes "system;user",
 * expanded as a whole.  False when there are no more values. */
static bool Environment_SetValue(HKEY key, DWORD index, HKEY systemKey)
{
    char name[ENV_TEXT_SIZE], data[ENV_TEXT_SIZE], expanded[ENV_TEXT_SIZE];
    DWORD nameLength = sizeof name, length = sizeof data - 1, type;
    LONG status = RegEnumValueA(key, index, name, &nameLength, NULL, &type, (BYTE *)data, &length);
    if (status == ERROR_NO_MORE_ITEMS)
        return false;
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return true;    /* too long for our buffers, or not a text: skipped */
    Environment_Terminate(data, length);

    const char *value = data;
    if (systemKey != NULL) {
        char systemText[ENV_TEXT_SIZE], joined[ENV_TEXT_SIZE];
        if (Environment_SystemText(systemKey, name, systemText) && strcmp(systemText, data) != 0) {
            _snprintf(joined, sizeof joined, "%s;%s", systemText, data);
            joined[sizeof joined - 1] = '\0';
            value = Environment_Expand(joined, expanded) ? expanded : joined;
            SetEnvironmentVariableA(name, value);
            return true;
        }
    }
    if (type == REG_EXPAND_SZ && Environment_Expand(data, expanded))
        value = expanded;
    SetEnvironmentVariableA(name, value);
    return true;
}

void Launch_RefreshEnvironment(void)
{
    HKEY systemKey = Environment_OpenSystemKey();
    if (systemKey != NULL)
        for (DWORD i = 0; Environment_SetValue(systemKey, i, NULL); i++)
            ;

    HKEY userKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Environment", 0, KEY_READ, &userKey) == ERROR_SUCCESS) {
        for (DWORD i = 0; Environment_SetValue(userKey, i, systemKey); i++)
            ;
        RegCloseKey(userKey);
    }
    if (systemKey != NULL)
        RegCloseKey(systemKey);
}
