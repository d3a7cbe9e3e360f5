/*
 * Checks how a device's locale and time zone become an answer on whether it is in the EEA. Tables
 * cover the string parsers, then Detect, which goes through a list of methods and stops at the
 * first that can tell. The service tests cover timing: CheckRegion takes a callback and a later
 * Tick calls it, reading the device then unless a fixed answer is set. The last fixture covers
 * where the two strings come from, with a map as the environment and a temporary folder as the
 * system one.
 */
#include "engine/services/ConsentRegionService.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Method = RegionDetectionMethod;
constexpr auto kIn = RegionResult::kInEea;
constexpr auto kOut = RegionResult::kNotInEea;
constexpr auto kUndetermined = RegionResult::kUndetermined;
// The local service has no answer from the first two methods, so with this order the locale
// decides, and the time zone only when the locale names no country.
const std::vector<Method> kGateOrder = {Method::kTelephony, Method::kOnlineLookup, Method::kLocale,
                                        Method::kTimeZone};

TEST(ConsentRegionTest, CountryFromLocaleNames) {
    // The country is the two-letter territory, upper-cased (nb_no gives NO), with encoding and
    // modifier cut off and a script such as Hant skipped. A bare language, C, POSIX or a numeric
    // region gives nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"de_DE.UTF-8", "DE"},   {"fr_FR@euro", "FR"},      {"en_US", "US"},      {"pt-BR", "BR"},
        {"zh-Hant-TW", "TW"},    {"sr_RS@latin", "RS"},     {"nb_no.utf8", "NO"}, {"C", std::nullopt},
        {"POSIX", std::nullopt}, {"C.UTF-8", std::nullopt}, {"en", std::nullopt}, {"es-419", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [locale, country] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(CountryFromLocale(locale), country);
    }
}

TEST(ConsentRegionTest, RegionFromLocaleAndTimeZone) {
    // The territory decides, not the language: fr_RE is in while de_CH is out.
    const std::pair<const char*, std::optional<RegionResult>> locales[] = {
        {"de_DE.UTF-8", kIn}, {"is_IS", kIn},  {"nb_NO", kIn},        {"fr_RE", kIn},
        {"en_GB", kOut},      {"de_CH", kOut}, {"en_US.UTF-8", kOut}, {"C.UTF-8", std::nullopt},
    };
    for (const auto& [locale, region] : locales) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(RegionFromLocale(locale), region);
    }
    // A leading colon or a path up to the zoneinfo folder is dropped before the lookup. Names tied
    // to no country, such as UTC or a POSIX rule like CET-1CEST, give nullopt rather than
    // kNotInEea, so that a later method may still answer.
    const std::pair<const char*, std::optional<RegionResult>> zones[] = {
        {"Europe/Berlin", kIn},
        {"Atlantic/Canary", kIn},
        {"America/Cayenne", kIn},
        {"Eire", kIn},
        {":Europe/Paris", kIn},
        {"/usr/share/zoneinfo/Europe/Oslo", kIn},
        {"../usr/share/zoneinfo/posix/Europe/Vienna", kIn},
        {"Europe/London", kOut},
        {"Europe/Zurich", kOut},
        {"America/New_York", kOut},
        {"US/Pacific", kOut},
        {"UTC", std::nullopt},
        {"Etc/GMT+1", std::nullopt},
        {"CET-1CEST", std::nullopt},
        {"/etc/localtime", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [zone, region] : zones) {
        SCOPED_TRACE(zone);
        EXPECT_EQ(RegionFromTimeZone(zone), region);
    }
}

TEST(ConsentRegionTest, MethodsAreTriedInOrderUntilOneCanTell) {
    struct Case {
        const char* name;
        DeviceRegionInfo device;
        std::vector<Method> methods;
        RegionResult expected;
    };
    const Case cases[] = {
        {"locale answers before the time zone", {"en_US.UTF-8", "Europe/Berlin"}, kGateOrder, kOut},
        {"time zone first", {"en_US.UTF-8", "Europe/Berlin"}, {Method::kTimeZone, Method::kLocale}, kIn},
        {"locale without territory passes on", {"C.UTF-8", "Europe/Berlin"}, kGateOrder, kIn},
        {"nothing can tell", {"C", "UTC"}, kGateOrder, kUndetermined},
        {"telephony and online are not available",
         {"de_DE", "Europe/Berlin"},
         {Method::kTelephony, Method::kOnlineLookup},
         kUndetermined},
        {"no methods", {"de_DE", "Europe/Berlin"}, {}, kUndetermined},
        {"unknown device", {"", ""}, kGateOrder, kUndetermined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalConsentRegionService::Detect(c.methods, c.device), c.expected);
    }
}

// What a browser reports: Intl's zone name and navigator.language's BCP 47 tag, through the gate's
// order of methods.
TEST(ConsentRegionTest, BrowserTimeZoneAndLanguageGiveTheGatesAnswer) {
    struct Case {
        const char* zone;
        const char* language;
        RegionResult expected;
    };
    const Case cases[] = {
        {"Europe/Berlin", "de-DE", kIn},
        {"Europe/Berlin", "en-US", kOut},   // the language's territory answers first
        {"Europe/Berlin", "en", kIn},       // no territory: the zone answers
        {"America/Sao_Paulo", "pt-BR", kOut},
        {"Europe/Lisbon", "es-419", kIn},   // a numeric region is no country
        {"Atlantic/Reykjavik", "zh-Hant-TW", kOut},
        {"Asia/Tokyo", " fr-FR ", kIn},
        {"UTC", "en", kUndetermined},
        {"", "", kUndetermined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " / " + c.language);
        EXPECT_EQ(LocalConsentRegionService::Detect(kGateOrder, BrowserRegionInfo(c.zone, c.language)),
                  c.expected);
    }
}

TEST(ConsentRegionTest, CallbackComesFromTickOnceWithTheDeviceAsReadThen) {
    DeviceRegionInfo device{"en_US", "America/Chicago"};
    int reads = 0;
    // The reader captures device by reference, so changes made to it below are seen by the next
    // read.
    LocalConsentRegionService service([&] {
        ++reads;
        return device;
    });
    std::vector<RegionResult> answers;
    service.CheckRegion(kGateOrder, [&](RegionResult result) {
        answers.push_back(result);
        // A check started from a callback is answered on the next Tick, not during this one.
        if (answers.size() == 1)
            service.CheckRegion(kGateOrder, [&](RegionResult r) { answers.push_back(r); });
    });
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(reads, 0);

    // Changed between CheckRegion and Tick: the old en_US would give kNotInEea, so kInEea shows
    // that the read happens in Tick.
    device = {"de_AT.UTF-8", "Europe/Vienna"};
    service.Tick(0.0);
    EXPECT_EQ(answers, std::vector<RegionResult>{kIn});

    // The nested check is answered here, from the territory US despite the Stockholm zone. The
    // third Tick has nothing pending, so it adds neither an answer nor a read.
    device = {"sv_US", "Europe/Stockholm"};
    service.Tick(0.1);
    service.Tick(0.2);
    EXPECT_EQ(answers, (std::vector<RegionResult>{kIn, kOut}));
    EXPECT_EQ(reads, 2);
}

TEST(ConsentRegionTest, FixedAnswerComesFromTickWithoutReadingTheDevice) {
    int reads = 0;
    LocalConsentRegionService service([&] {
        ++reads;
        return DeviceRegionInfo{"de_DE.UTF-8", "Europe/Berlin"};
    });
    // Differs from what the device below would give, de_DE being kInEea, so the two sources cannot
    // be confused.
    service.SetFixedAnswer(RegionResult::kUndetermined);
    std::vector<RegionResult> answers;
    service.CheckRegion(kGateOrder, [&](RegionResult result) { answers.push_back(result); });
    EXPECT_TRUE(answers.empty());
    service.Tick(0.0);
    service.Tick(0.1);
    EXPECT_EQ(answers, std::vector<RegionResult>{RegionResult::kUndetermined});
    EXPECT_EQ(reads, 0);
}

class DeviceRegionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "spinfall-etc-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern must be writable and holds the real folder
        // name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _etc = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(_etc); }

    DeviceRegionInfo Read(const std::map<std::string, std::string>& env) const {
        return ReadDeviceRegionInfo(
            [&](const char* name) -> const char* {
                const auto it = env.find(name);
                // nullptr stands for an unset variable, as with getenv, which keeps it distinct
                // from one set to an empty string. The pointer refers into env, which outlives the
                // call.
                return it == env.end() ? nullptr : it->second.c_str();
            },
            _etc);
    }

    std::filesystem::path _etc;
};

TEST_F(DeviceRegionInfoTest, EnvironmentComesBeforeTheSystemFiles) {
    // The zone is taken from the link's target path, so the target need not exist on the test
    // machine.
    std::filesystem::create_symlink("/usr/share/zoneinfo/Europe/Rome", _etc / "localtime");
    EXPECT_EQ(Read({}).timeZone, "Europe/Rome");

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next Read. The file now wins over the link, and its newline is stripped.
    std::ofstream(_etc / "timezone") << "Europe/Madrid\n";
    EXPECT_EQ(Read({}).timeZone, "Europe/Madrid");
    EXPECT_EQ(Read({{"TZ", ":America/Denver"}}).timeZone, "America/Denver");
    // An empty TZ counts as unset and falls through to the file, as an empty LC_ALL does to LANG
    // below.
    EXPECT_EQ(Read({{"TZ", ""}}).timeZone, "Europe/Madrid");

    EXPECT_EQ(Read({{"LANG", "pl_PL.UTF-8"}}).locale, "pl_PL.UTF-8");
    EXPECT_EQ(Read({{"LANG", "pl_PL.UTF-8"}, {"LC_ALL", "en_CA"}}).locale, "en_CA");
    EXPECT_EQ(Read({{"LANG", "pl_PL.UTF-8"}, {"LC_ALL", ""}}).locale, "pl_PL.UTF-8");
    EXPECT_EQ(Read({}).locale, "");
}

}  // namespace
}  // namespace engine
