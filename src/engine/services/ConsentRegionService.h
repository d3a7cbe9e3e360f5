#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Ways to tell where the device is, tried in the order the caller lists them.
enum class RegionDetectionMethod {
    kTelephony,     // the country the mobile network reports
    kOnlineLookup,  // an online region look-up service
    kLocale,        // the territory of the device's locale
    kTimeZone,      // the device's time zone
};

enum class RegionResult { kInEea, kNotInEea, kUndetermined };

std::string_view ToString(RegionDetectionMethod method);
std::string_view ToString(RegionResult result);

using RegionCallback = std::function<void(RegionResult)>;

// Whether the device is in the European Economic Area.
//
// CheckRegion() only starts a check: the callback is never called from inside it, but later from
// Tick(), on the frame loop's thread, exactly once per check. Each method in the list is tried in
// order; the first one that can tell gives the answer, and when none can the answer is kUndetermined.
class ConsentRegionService {
public:
    virtual ~ConsentRegionService() = default;

    virtual void CheckRegion(std::vector<RegionDetectionMethod> methods, RegionCallback callback) = 0;

    // Called once per frame by the app with a monotonic clock in seconds; finished checks call back here.
    virtual void Tick(double nowSeconds) = 0;

    // The answer, at once, of those of `methods` that need no waiting (the device's own locale and
    // time zone), tried in order; kUndetermined when none of them can tell. For a check that has not
    // called back in time: a slow network must not decide for a player whose device can.
    virtual RegionResult AnswerWithoutWaiting(const std::vector<RegionDetectionMethod>& methods) = 0;
};

// What the device says about its place.
struct DeviceRegionInfo {
    std::string locale;    // e.g. "de_DE.UTF-8"; empty when unknown
    std::string timeZone;  // an IANA zone name, e.g. "Europe/Berlin"; empty when unknown
};

// Reads the locale from LC_ALL, else LANG (empty values count as unset), and the time zone from TZ,
// else `etc`/timezone, else the zone that the `etc`/localtime symbolic link points at.
DeviceRegionInfo ReadDeviceRegionInfo(const std::function<const char*(const char*)>& getEnv,
                                      const std::filesystem::path& etc = "/etc");
// In a browser build: what the browser says (BrowserRegionInfo of its Intl time zone and
// navigator.language).
DeviceRegionInfo ReadDeviceRegionInfo();
// The device as a browser describes it: `timeZone` from Intl.DateTimeFormat().resolvedOptions()
// ("Europe/Berlin", "UTC"; empty when it has none) and `language` from navigator.language, a BCP 47
// tag ("de-DE", "en", "es-419").
DeviceRegionInfo BrowserRegionInfo(std::string_view timeZone, std::string_view language);

// The upper-case two-letter territory of a POSIX ("de_DE.UTF-8@euro") or BCP 47 ("de-DE") locale
// name; nothing when the name has none ("C", "POSIX", "en").
std::optional<std::string> CountryFromLocale(std::string_view locale);
// EEA membership of a two-letter country code (the EU members with their outermost regions, Iceland,
// Liechtenstein, Norway).
bool IsEeaCountry(std::string_view countryCode);
// The answer a locale name gives; nothing when it names no territory.
std::optional<RegionResult> RegionFromLocale(std::string_view locale);
// The answer a time zone name gives: in the EEA for the zones of EEA places, outside it for other
// zones of a geographic area ("America/New_York"); nothing for zones of no place ("UTC", "Etc/GMT+1",
// POSIX rule strings) and for empty or unknown names.
std::optional<RegionResult> RegionFromTimeZone(std::string_view timeZone);

// The offline provider: answers from the locale and the time zone. Telephony and the online look-up
// are not available on this platform, so those methods pass to the next one. The device is read
// when a check is answered, in Tick(), unless a fixed answer is set (for tests and demos).
class LocalConsentRegionService final : public ConsentRegionService {
public:
    using DeviceSource = std::function<DeviceRegionInfo()>;

    // By default reads the real device (ReadDeviceRegionInfo()); tests pass a fixed answer.
    explicit LocalConsentRegionService(DeviceSource source = {});

    void CheckRegion(std::vector<RegionDetectionMethod> methods, RegionCallback callback) override;
    void Tick(double nowSeconds) override;
    RegionResult AnswerWithoutWaiting(const std::vector<RegionDetectionMethod>& methods) override;

    // Every later answer is `answer`, whatever the device says; nothing goes back to the device.
    // Answers still come from Tick(), as they do from the device.
    void SetFixedAnswer(std::optional<RegionResult> answer) { _fixedAnswer = answer; }

    // The answer a list of methods gives for a device, without a callback.
    static RegionResult Detect(const std::vector<RegionDetectionMethod>& methods,
                               const DeviceRegionInfo& device);

private:
    struct PendingCheck {
        std::vector<RegionDetectionMethod> methods;
        RegionCallback callback;
    };

    DeviceSource _source;
    std::optional<RegionResult> _fixedAnswer;
    std::vector<PendingCheck> _pending;
};

}  // namespace engine
