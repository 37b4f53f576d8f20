// SettingsStore: typed key-value settings persisted as a JSON file.
//
// The file is one JSON object, key -> value: bools are JSON booleans, integers JSON integers,
// floats and doubles JSON numbers with a fraction or exponent (1.0 stays 1.0), strings JSON
// strings. A float and a double are the same kind of number in the file, so either getter reads
// them; any other get of the wrong kind (an integer read as a float, a bool read as an integer,
// ...) returns the default.
//
// get returns the default when the key is missing (or holds another type); set changes memory
// only and writes the "settings" trace event; flush writes the file atomically (temporary file in
// the same folder, fsync, rename, fsync of the folder), so after a crash the file holds the old
// or the new content, never a mix. A missing file reads as empty; a corrupt one is logged once
// and read as empty, and stays untouched until the game writes: the next flush with changes
// keeps it aside as "<name>.corrupt" and writes a fresh file. A path that names something other
// than a file (a folder, a device) is logged once and left alone: the settings live in memory.
// Only flat values are read: a bool, number or string under a key of the top object. A file that
// holds anything else (an array, an object, null, however deeply nested) keeps its flat values,
// and the rest is handled as a corrupt file is: logged once, kept aside at the next write.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore* getInstance();
    /// Drops the store and its unflushed changes; the next getInstance makes a new, empty one.
    static void destroyInstance();
    ~SettingsStore();

    /// Where the store lives; reads the file. The host calls it before the game starts
    /// (desktop: SDL's preferences folder; tests: a temporary file). Temporary files left by a
    /// flush that was cut short are removed.
    void open(const std::string& path);
    const std::string& path() const;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    /// A float or double that is not finite cannot be stored in JSON: logged, key unchanged.
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Writes the file when something changed since the last flush; returns false (and logs
    /// why) when it could not. Without changes the file is left as it is.
    bool flush();

private:
    SettingsStore();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
