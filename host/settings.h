/* Writing the host's numbers into the settings file. */
#ifndef HOST_SETTINGS_H
#define HOST_SETTINGS_H

/* Writes value as decimal text under key of section. */
void Settings_WriteInt(const char *section, const char *key, int value);

#endif
