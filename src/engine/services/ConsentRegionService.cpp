/*
 * Decides whether the player is in the EEA from two strings, a locale name and a time zone name.
 * The strings come from environment variables and system files, or from the browser in an
 * Emscripten build, and zone names are normalised before they are stored. Detect turns them into
 * an answer by walking the caller's method list and stopping at the first method that can tell.
 * CheckRegion queues a request; Tick takes the whole queue, reads the device once for the batch
 * and runs the callbacks. AnswerWithoutWaiting goes past the queue and leaves it as it is.
 */
#include "engine/services/ConsentRegionService.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

// ISO 3166 codes of the EEA: the 27 EU members, the EU's outermost regions and Åland that have codes
// of their own, and Iceland, Liechtenstein and Norway.
constexpr std::string_view kEeaCountries[] = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU",
    "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES",
    "SE", "GP", "MQ", "GF", "RE", "YT", "MF", "AX", "IS", "LI", "NO",
};

// The IANA zones of EEA places, including the old single-word names that still name one.
constexpr std::string_view kEeaTimeZones[] = {
    "Europe/Vienna",
    "Europe/Brussels",
    "Europe/Sofia",
    "Europe/Zagreb",
    "Asia/Nicosia",
    "Asia/Famagusta",
    "Europe/Nicosia",
    "Europe/Prague",
    "Europe/Copenhagen",
    "Europe/Tallinn",
    "Europe/Helsinki",
    "Europe/Mariehamn",
    "Europe/Paris",
    "Europe/Berlin",
    "Europe/Busingen",
    "Europe/Athens",
    "Europe/Budapest",
    "Europe/Dublin",
    "Europe/Rome",
    "Europe/Riga",
    "Europe/Vilnius",
    "Europe/Luxembourg",
    "Europe/Malta",
    "Europe/Amsterdam",
    "Europe/Warsaw",
    "Europe/Lisbon",
    "Atlantic/Madeira",
    "Atlantic/Azores",
    "Europe/Bucharest",
    "Europe/Bratislava",
    "Europe/Ljubljana",
    "Europe/Madrid",
    "Africa/Ceuta",
    "Atlantic/Canary",
    "Europe/Stockholm",
    "Atlantic/Reykjavik",
    "Europe/Vaduz",
    "Europe/Oslo",
    "America/Guadeloupe",
    "America/Martinique",
    "America/Cayenne",
    "Indian/Reunion",
    "Indian/Mayotte",
    "America/Marigot",
    "Eire",
    "Poland",
    "Portugal",
    "Iceland",
};

// Prefixes of zones that name a place; a zone under one of them that is not in the table above is
// outside the EEA. "Etc/", "UTC" and the like name no place and tell nothing.
constexpr std::string_view kPlaceZonePrefixes[] = {
    "Africa/", "America/", "Antarctica/", "Arctic/", "Asia/",   "Atlantic/", "Australia/", "Europe/",
    "Indian/", "Pacific/", "US/",         "Canada/", "Brazil/", "Mexico/",   "Chile/",
};

// Compares exactly, case included, so callers must bring the value into the table's form first:
// "DE" is found, "de" is not.
template <size_t N>
bool Contains(const std::string_view (&table)[N], std::string_view value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

// Tests ASCII ranges by hand: std::isalpha depends on the C locale and is undefined for negative
// char values, which UTF-8 bytes can give.
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAllAlpha(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsAlpha);
}

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// "Europe/Berlin" from the forms a zone comes in: ":Europe/Berlin" (TZ), a path into the zone
// database ("/usr/share/zoneinfo/Europe/Berlin", "../usr/share/zoneinfo/posix/Europe/Berlin").
std::string NormalizeZoneName(std::string_view zone) {
    zone = Trim(zone);
    if (!zone.empty() && zone.front() == ':') zone.remove_prefix(1);
    constexpr std::string_view kDatabase = "zoneinfo/";
    // Everything up to the last "zoneinfo/" goes, then a variant directory:
    // "/usr/share/zoneinfo/posix/Europe/Berlin" becomes "posix/Europe/Berlin", then
    // "Europe/Berlin".
    if (const size_t at = zone.rfind(kDatabase); at != std::string_view::npos) {
        zone.remove_prefix(at + kDatabase.size());
        for (const std::string_view variant : {"posix/", "right/"}) {
            if (zone.substr(0, variant.size()) == variant) zone.remove_prefix(variant.size());
        }
    } else if (!zone.empty() && (zone.front() == '/' || zone.front() == '.')) {
        return {};  // a zone file outside the database does not say which zone it is
    }
    return std::string(zone);
}

// Turns a null pointer into an empty string, since building a std::string from null is undefined.
// An unset variable and one set to nothing then look the same to the caller.
std::string NonEmptyEnv(const std::function<const char*(const char*)>& getEnv, const char* name) {
    const char* value = getEnv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string_view ToString(RegionDetectionMethod method) {
    switch (method) {
        case RegionDetectionMethod::kTelephony:
            return "telephony";
        case RegionDetectionMethod::kOnlineLookup:
            return "online";
        case RegionDetectionMethod::kLocale:
            return "locale";
        case RegionDetectionMethod::kTimeZone:
            return "time-zone";
    }
    return "unknown";
}

std::string_view ToString(RegionResult result) {
    switch (result) {
        case RegionResult::kInEea:
            return "in-eea";
        case RegionResult::kNotInEea:
            return "not-in-eea";
        case RegionResult::kUndetermined:
            return "undetermined";
    }
    return "unknown";
}

// Cuts the modifier and the character set off, then walks the subtags: "de_DE.UTF-8@euro" shrinks
// to "de_DE" and gives "DE", and "zh-Hant-TW" passes over "Hant" and gives "TW".
std::optional<std::string> CountryFromLocale(std::string_view locale) {
    locale = Trim(locale);
    locale = locale.substr(0, locale.find('@'));
    locale = locale.substr(0, locale.find('.'));
    // Subtags after the language: an optional four-letter script, then the territory.
    size_t start = locale.find_first_of("_-");
    while (start != std::string_view::npos) {
        // For the last subtag `end` is npos; the count is then far too large and substr clamps it
        // to the end of the string. Assigning npos to `start` below ends the loop.
        const size_t end = locale.find_first_of("_-", start + 1);
        const std::string_view subtag = locale.substr(start + 1, end - start - 1);
        if (subtag.size() == 2 && IsAllAlpha(subtag)) {
            std::string code(subtag);
            // The subtag is known to be ASCII letters here, so a value from 'a' up is a lower-case
            // one. The table holds upper-case codes, so "de-de" would miss without this.
            for (char& c : code) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            return code;
        }
        // Only a script may stand before the territory. Stopping at anything else keeps later
        // subtags from passing for a country: in "en-u-ca-gregory" the "u" ends the search before
        // "ca" could be read as Canada.
        if (!(subtag.size() == 4 && IsAllAlpha(subtag))) return std::nullopt;
        start = end;
    }
    return std::nullopt;
}

bool IsEeaCountry(std::string_view countryCode) {
    return Contains(kEeaCountries, countryCode);
}

// Any two-letter territory settles the matter, even a code that is in no table: it counts as
// outside the EEA. A caller who lists the locale first therefore gets "en_US" answered as outside,
// whatever the time zone says.
std::optional<RegionResult> RegionFromLocale(std::string_view locale) {
    const std::optional<std::string> country = CountryFromLocale(locale);
    if (!country) return std::nullopt;
    return IsEeaCountry(*country) ? RegionResult::kInEea : RegionResult::kNotInEea;
}

std::optional<RegionResult> RegionFromTimeZone(std::string_view timeZone) {
    const std::string zone = NormalizeZoneName(timeZone);
    if (zone.empty()) return std::nullopt;
    // The table has to be asked before the prefixes, because "Europe/Berlin" also begins with
    // "Europe/" and would come out as outside. "Europe/London" misses the table, matches the
    // prefix and is kNotInEea.
    if (Contains(kEeaTimeZones, zone)) return RegionResult::kInEea;
    for (const std::string_view prefix : kPlaceZonePrefixes) {
        // The name must be longer than the prefix, so a bare "Europe/" names no place and gives no
        // answer.
        if (zone.size() > prefix.size() && zone.compare(0, prefix.size(), prefix) == 0) {
            return RegionResult::kNotInEea;
        }
    }
    return std::nullopt;
}

DeviceRegionInfo ReadDeviceRegionInfo(const std::function<const char*(const char*)>& getEnv,
                                      const std::filesystem::path& etc) {
    DeviceRegionInfo info;
    info.locale = NonEmptyEnv(getEnv, "LC_ALL");
    if (info.locale.empty()) info.locale = NonEmptyEnv(getEnv, "LANG");

    // The emptiness test comes after normalising, so a TZ such as ":/etc/localtime", which names
    // no zone, still falls through to the files. A rule string such as "EST5EDT" is not empty and
    // stops the search here.
    info.timeZone = NormalizeZoneName(NonEmptyEnv(getEnv, "TZ"));
    if (info.timeZone.empty()) {
        std::ifstream file(etc / "timezone");
        std::string line;
        // One line is read; if the file is missing, getline fails and the zone stays empty for the
        // next source.
        if (std::getline(file, line)) info.timeZone = NormalizeZoneName(line);
    }
    if (info.timeZone.empty()) {
        std::error_code ec;
        // The error_code overload reports a missing file, or a localtime that is no symbolic link,
        // without throwing; the zone is then left empty.
        const std::filesystem::path target = std::filesystem::read_symlink(etc / "localtime", ec);
        if (!ec) info.timeZone = NormalizeZoneName(target.string());
    }
    return info;
}

DeviceRegionInfo BrowserRegionInfo(std::string_view timeZone, std::string_view language) {
    DeviceRegionInfo info;
    info.locale = std::string(Trim(language));
    info.timeZone = NormalizeZoneName(timeZone);
    return info;
}

#ifdef __EMSCRIPTEN__

// The browser's time zone (zone != 0) or language, as a string the caller frees; empty when the
// browser gives nothing.
EM_JS(char*, spinfall_browser_region_value, (int zone), {
    var value = '';
    try {
        // If the lookup throws, `value` stays an empty string. The text is copied to the module's
        // heap as UTF-8, with one byte more for the terminator.
        value = zone ? Intl.DateTimeFormat().resolvedOptions().timeZone : navigator.language;
    } catch (e) {
    }
    value = value || '';
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

namespace {

// Copies the text and then releases the buffer that the script took with _malloc; freeing a null
// pointer does nothing.
std::string FromBrowser(bool zone) {
    char* text = spinfall_browser_region_value(zone ? 1 : 0);
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

}  // namespace

DeviceRegionInfo ReadDeviceRegionInfo() {
    return BrowserRegionInfo(FromBrowser(true), FromBrowser(false));
}

#else

DeviceRegionInfo ReadDeviceRegionInfo() {
    // The extra argument selects the overload that takes an environment reader, so this does not
    // call itself; `etc` keeps its default.
    return ReadDeviceRegionInfo([](const char* name) -> const char* { return std::getenv(name); });
}

#endif

LocalConsentRegionService::LocalConsentRegionService(DeviceSource source) : _source(std::move(source)) {
    // Calling an empty std::function throws, so `_source` is filled here and can be called without
    // a test later.
    if (!_source) _source = [] { return ReadDeviceRegionInfo(); };
}

// Nothing is merged or checked: two equal requests get two callbacks, and an empty method list is
// answered with kUndetermined.
void LocalConsentRegionService::CheckRegion(std::vector<RegionDetectionMethod> methods,
                                            RegionCallback callback) {
    _pending.push_back({std::move(methods), std::move(callback)});
}

void LocalConsentRegionService::Tick(double /*nowSeconds*/) {
    if (_pending.empty()) return;
    // A callback may start another check (or load a scene); take the list first so it is never
    // changed while walked. Checks started from a callback are answered on the next Tick.
    std::vector<PendingCheck> due = std::exchange(_pending, {});
    if (_fixedAnswer) {
        LogInfo("consent region: " + std::string(ToString(*_fixedAnswer)) + " (fixed answer)");
        for (PendingCheck& check : due)
            if (check.callback) check.callback(*_fixedAnswer);
        return;
    }
    // Read after the early returns, so idle frames and fixed answers cost no file access, and once
    // per batch, so all checks in it see the same device.
    const DeviceRegionInfo device = _source();
    for (PendingCheck& check : due) {
        const RegionResult result = Detect(check.methods, device);
        LogInfo("consent region: " + std::string(ToString(result)) + " (locale '" + device.locale +
                "', time zone '" + device.timeZone + "')");
        if (check.callback) check.callback(result);
    }
}

// Queued checks are not touched: one that is still pending calls back on a later Tick, and the
// caller must be ready for that second answer.
RegionResult LocalConsentRegionService::AnswerWithoutWaiting(
    const std::vector<RegionDetectionMethod>& methods) {
    // Telephony and the online look-up are not available here, so every method answers at once.
    return _fixedAnswer ? *_fixedAnswer : Detect(methods, _source());
}

// Depends on its arguments alone. With {kOnlineLookup, kLocale, kTimeZone}, locale "en" and zone
// "Europe/Paris", the first method passes, the locale names no territory, and the zone gives
// kInEea.
RegionResult LocalConsentRegionService::Detect(const std::vector<RegionDetectionMethod>& methods,
                                               const DeviceRegionInfo& device) {
    for (const RegionDetectionMethod method : methods) {
        std::optional<RegionResult> answer;
        switch (method) {
            case RegionDetectionMethod::kTelephony:
            case RegionDetectionMethod::kOnlineLookup:
                break;  // not available offline on this platform
            case RegionDetectionMethod::kLocale:
                answer = RegionFromLocale(device.locale);
                break;
            case RegionDetectionMethod::kTimeZone:
                answer = RegionFromTimeZone(device.timeZone);
                break;
        }
        if (answer) return *answer;
    }
    return RegionResult::kUndetermined;
}

}  // namespace engine
