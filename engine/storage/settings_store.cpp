#include "engine/storage/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/platform/decimal.h"
#include "engine/platform/trace.h"
#include "engine/storage/atomic_file.h"

namespace engine {

using Json = nlohmann::json;

struct SettingsStore::State {
    std::string path;
    Json values = Json::object();
    bool dirty = false;
    // The file on disk could not be read as settings; it is kept aside before the first write.
    bool corrupt = false;
    // The path names a folder, a device or a pipe: nothing is read from it or written over it.
    bool notAFile = false;
    bool warnedNoFile = false;

    const Json* find(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &*it;
    }
};

namespace {

SettingsStore* g_store = nullptr;

std::string formatNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where and why.
std::string withoutExceptionTag(const std::string& what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        const size_t close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

// The file's bytes; false with an empty `why` when there is no file (nor its folder), with the
// reason otherwise.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) why = std::strerror(errno);
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Reads a settings file without building more than its top level: the store keeps flat keys,
// so a bool, number or string under a key of the top object is a setting and anything else
// (an array, an object, null) is skipped however deeply it nests, without recursion or memory
// growing with its depth.
struct FlatReader : nlohmann::json_sax<Json> {
    Json values = Json::object();
    std::string rootType; // set when the top level is not an object
    std::string error;
    size_t dropped = 0;
    std::string firstDropped;

    bool null() override { return drop(); }
    bool boolean(bool v) override { return keep(v); }
    bool number_integer(number_integer_t v) override { return keep(v); }
    bool number_unsigned(number_unsigned_t v) override { return keep(v); }
    bool number_float(number_float_t v, const string_t&) override { return keep(v); }
    bool string(string_t& v) override { return keep(std::move(v)); }
    bool binary(binary_t&) override { return drop(); }
    bool start_object(std::size_t) override { return open("object"); }
    bool start_array(std::size_t) override { return open("array"); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    template <class T> bool keep(T&& v) {
        if (depth_ == 0) return root(v);
        if (depth_ == 1) values[key_] = std::forward<T>(v);
        return true;
    }
    bool drop() {
        if (depth_ == 0) return root(nullptr);
        if (depth_ == 1) noteDropped();
        return true;
    }
    bool open(const char* type) {
        if (depth_ == 0 && std::strcmp(type, "object") != 0) rootType = type;
        if (depth_ == 1) noteDropped();
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    template <class T> bool root(const T& v) {
        rootType = Json(v).type_name();
        return true;
    }
    void noteDropped() {
        values.erase(key_); // a later duplicate key replaces an earlier setting, as in a parse
        if (dropped++ == 0) firstDropped = key_;
    }

    size_t depth_ = 0;
    std::string key_;
};

} // namespace

SettingsStore* SettingsStore::getInstance() {
    if (!g_store) g_store = new SettingsStore();
    return g_store;
}

void SettingsStore::destroyInstance() {
    delete g_store;
    g_store = nullptr;
}

SettingsStore::SettingsStore() : state_(std::make_unique<State>()) {}
SettingsStore::~SettingsStore() = default;

void SettingsStore::open(const std::string& path) {
    State& s = *state_;
    s = State{};
    s.path = path;
    if (path.empty()) return;
    // Only a plain file is ours to read, keep aside and replace; a folder given by mistake must
    // not be moved out of the way (nor a device read or a pipe waited on).
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        log("SettingsStore: [%s] is not a file; the settings are kept in memory and not saved", path.c_str());
        s.notAFile = true;
        return;
    }
    removeStaleAtomicTemps(path);

    std::string text;
    std::string why;
    if (!readWholeFile(path, text, why)) {
        if (why.empty()) return; // first launch: nothing saved yet
        log("SettingsStore: [%s] cannot be read (%s); starting with no settings", path.c_str(), why.c_str());
        s.corrupt = true;
        return;
    }
    FlatReader reader;
    const bool parsed = Json::sax_parse(text, &reader);
    if (!parsed) {
        log("SettingsStore: [%s] is not valid JSON (%s); starting with no settings", path.c_str(),
            withoutExceptionTag(reader.error).c_str());
        s.corrupt = true;
        return;
    }
    if (!reader.rootType.empty()) {
        log("SettingsStore: [%s] holds a JSON %s, not an object of settings; starting with no settings",
            path.c_str(), reader.rootType.c_str());
        s.corrupt = true;
        return;
    }
    s.values = std::move(reader.values);
    if (reader.dropped > 0) {
        log("SettingsStore: [%s] holds %zu value(s) that are no bool, number or string (the first under "
            "\"%s\"); they are left out and the file is kept aside at the next save",
            path.c_str(), reader.dropped, reader.firstDropped.c_str());
        s.corrupt = true;
    }
}

const std::string& SettingsStore::path() const {
    return state_->path;
}

// --- Reading -------------------------------------------------------------------------------

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Json* v = state_->find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Json* v = state_->find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                           : defaultValue;
    }
    const auto i = v->get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(i);
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Json* v = state_->find(key);
    if (!v || !v->is_number_float()) return defaultValue;
    const double d = v->get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return defaultValue;
    return static_cast<float>(d);
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Json* v = state_->find(key);
    return v && v->is_number_float() ? v->get<double>() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Json* v = state_->find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

// --- Writing -------------------------------------------------------------------------------

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    state_->values[key] = value;
    state_->dirty = true;
    trace::event("settings", key + "=" + (value ? "true" : "false"));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    state_->values[key] = value;
    state_->dirty = true;
    trace::event("settings", key + "=" + std::to_string(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        log("SettingsStore: %s=%g cannot be saved (not a finite number); kept the old value", key.c_str(),
            static_cast<double>(value));
        return;
    }
    state_->values[key] = decimalDouble(value);
    state_->dirty = true;
    trace::event("settings", key + "=" + formatNumber(static_cast<double>(value)));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    if (!std::isfinite(value)) {
        log("SettingsStore: %s=%g cannot be saved (not a finite number); kept the old value", key.c_str(),
            value);
        return;
    }
    state_->values[key] = value;
    state_->dirty = true;
    trace::event("settings", key + "=" + formatNumber(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    state_->values[key] = value;
    state_->dirty = true;
    trace::event("settings", key + "=" + value);
}

bool SettingsStore::flush() {
    State& s = *state_;
    if (s.path.empty()) {
        if (!s.warnedNoFile) log("SettingsStore: no settings file was opened; the settings are not saved");
        s.warnedNoFile = true;
        return false;
    }
    if (s.notAFile) return false; // said so when it was opened
    if (!s.dirty) return true;

    std::string text;
    try {
        // Strings that are not valid UTF-8 are written with replacement characters, not refused.
        text = s.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const Json::exception& e) {
        log("SettingsStore: [%s] not written (%s)", s.path.c_str(), withoutExceptionTag(e.what()).c_str());
        return false;
    }
    if (s.corrupt) {
        // The broken file may still be worth reading by hand: keep it aside rather than lose it.
        const std::string aside = s.path + ".corrupt";
        if (std::rename(s.path.c_str(), aside.c_str()) == 0) {
            log("SettingsStore: [%s] kept aside as [%s]", s.path.c_str(), aside.c_str());
        } else if (errno != ENOENT) {
            log("SettingsStore: [%s] could not be kept aside (%s); it is replaced", s.path.c_str(),
                std::strerror(errno));
        }
        s.corrupt = false;
    }
    std::string why;
    if (!writeFileAtomically(s.path, text, why)) {
        log("SettingsStore: [%s] not written (%s)", s.path.c_str(), why.c_str());
        return false;
    }
    s.dirty = false;
    return true;
}

} // namespace engine
