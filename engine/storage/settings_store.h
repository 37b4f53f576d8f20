// SettingsStore: typed key-value settings persisted as a JSON file.
//
// get returns the default when the key is missing (or holds another type); set changes memory
// only; flush writes the file atomically (temporary file, fsync, rename, fsync of the folder),
// so after a crash the file holds the old or the new content, never a mix. A missing file reads
// as empty; a corrupt one is logged once and read as empty. Every set writes the "settings"
// trace event.
//
// Work in progress: the storage module implements it.
#pragma once

#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore* getInstance();
    static void destroyInstance();
    /// Where the store lives; reads the file. The host calls it before the game starts
    /// (desktop: SDL's preferences folder; tests: a temporary file).
    void open(const std::string& path);
    const std::string& path() const;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Writes the file; returns false (and logs why) when it could not.
    bool flush();
};

} // namespace engine
