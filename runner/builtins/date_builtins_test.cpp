#include "runner/builtins/date_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/fixtures/runner/builtins/misc_test_support.h"

namespace bw::date_builtins_test {

using namespace bw::misc_test;

constexpr double kHalfSecond = 0.5 / 86400.0;
// Eastern time with its daylight-saving rule, given as a rule so that no zone database is read.
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

// Each test runs in a zone it names, whatever the machine's, and leaves the setting local.
class Dates : public MiscWorld {
 protected:
  void SetUp() override {
    MiscWorld::SetUp();
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    if (hadTz_) savedTz_ = tz;
    Zone("UTC0");
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", savedTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    Builtins_DateSetUsesUtc(false);
    MiscWorld::TearDown();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  static void UseUtc(bool utc) { CallNamed("date_set_timezone", {Num(utc ? 1 : 0)}); }
  static double Create(int y, int mo, int d, int h, int mi, int s) {
    return CallNamed("date_create_datetime", {Num(y), Num(mo), Num(d), Num(h), Num(mi), Num(s)}).real();
  }
  static double Get(const char* name, double date) { return CallNamed(name, {Num(date)}).real(); }
  static double Two(const char* name, double a, double b) { return CallNamed(name, {Num(a), Num(b)}).real(); }

  bool hadTz_ = false;
  std::string savedTz_;
};

TEST_F(Dates, CreateAndBreakDownInUtc) {
  UseUtc(true);
  const double leapDay = Create(2024, 2, 29, 12, 0, 0);
  EXPECT_NEAR(leapDay, 45351.5 + kHalfSecond, 1e-9);
  struct Case {
    const char* name;
    double date;
    double expected;
  } cases[] = {
      {"date_get_year", leapDay, 2024},          {"date_get_month", leapDay, 2},
      {"date_get_day", leapDay, 29},             {"date_get_hour", leapDay, 12},
      {"date_get_minute", leapDay, 0},           {"date_get_second", leapDay, 0},
      {"date_get_weekday", leapDay, 4},          {"date_get_day_of_year", leapDay, 60},
      {"date_get_week", leapDay, 8},             {"date_get_hour_of_year", leapDay, 59 * 24 + 12},
      {"date_get_minute_of_year", leapDay, (59 * 24 + 12) * 60},
      {"date_get_second_of_year", leapDay, (59 * 24 + 12) * 3600.0},
      {"date_days_in_month", leapDay, 29},       {"date_days_in_year", leapDay, 366},
      {"date_leap_year", leapDay, 1},
      {"date_days_in_month", Create(2023, 2, 10, 0, 0, 0), 28},
      {"date_days_in_year", Create(2100, 6, 1, 0, 0, 0), 365},
      {"date_leap_year", Create(2000, 6, 1, 0, 0, 0), 1},
      {"date_get_day_of_year", Create(2023, 1, 1, 0, 0, 0), 1},
      {"date_get_hour_of_year", Create(2023, 1, 1, 0, 30, 0), 0},
      // Before 1970 a date cannot be broken down.
      {"date_get_year", 0, -1},                  {"date_get_week", 0, -1},
      {"date_get_day_of_year", 0, 0},            {"date_days_in_month", 0, 0},
      {"date_days_in_year", 0, 365},             {"date_leap_year", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.name, c.date), c.expected) << c.name << " " << c.date;
}

TEST_F(Dates, ArithmeticNormalisesAcrossMonthEndsAndLeapYears) {
  UseUtc(true);
  struct Case {
    const char* name;
    double from;
    int amount;
    double to;
  } cases[] = {
      {"date_inc_month", Create(2024, 1, 31, 0, 0, 0), 1, Create(2024, 3, 2, 0, 0, 0)},
      {"date_inc_day", Create(2023, 3, 1, 0, 0, 0), -1, Create(2023, 2, 28, 0, 0, 0)},
      {"date_inc_day", Create(2024, 3, 1, 0, 0, 0), -1, Create(2024, 2, 29, 0, 0, 0)},
      {"date_inc_year", Create(2024, 2, 29, 8, 0, 0), 1, Create(2025, 3, 1, 8, 0, 0)},
      {"date_inc_week", Create(2024, 12, 28, 0, 0, 0), 1, Create(2025, 1, 4, 0, 0, 0)},
      {"date_inc_hour", Create(2023, 12, 31, 23, 0, 0), 2, Create(2024, 1, 1, 1, 0, 0)},
      {"date_inc_minute", Create(2024, 2, 28, 23, 59, 0), 1, Create(2024, 2, 29, 0, 0, 0)},
      {"date_inc_second", Create(2024, 2, 29, 23, 59, 59), 1, Create(2024, 3, 1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Two(c.name, c.from, c.amount), c.to, 1e-9) << c.name << " " << c.from;
  }
  EXPECT_EQ(Two("date_inc_day", 0, 1), -1);  // an invalid date
  // An amount that takes the field past the range the time routines count in is no date.
  const double someDay = Create(2024, 6, 1, 0, 0, 5);
  struct Far {
    const char* name;
    double amount;
  } far[] = {{"date_inc_year", 2147483647}, {"date_inc_week", 400000000}, {"date_inc_day", 2147483647},
             {"date_inc_month", 2147483647}, {"date_inc_second", 2147483647}};
  for (const Far& f : far) EXPECT_EQ(Two(f.name, someDay, f.amount), -1) << f.name;
  // Years below 1900 count as 1900, the smallest 32-bit year included.
  EXPECT_EQ(Create(-2147483647 - 1, 1, 1, 0, 0, 0), Create(1900, 1, 1, 0, 0, 0));
  // Month 13 and day 32 roll over on creation too.
  EXPECT_NEAR(Create(2023, 13, 32, 0, 0, 0), Create(2024, 2, 1, 0, 0, 0), 1e-9);
}

TEST_F(Dates, ValidityAndComparisons) {
  struct Valid {
    int y, mo, d, h, mi, s;
    double expected;
  } valid[] = {
      {2023, 2, 29, 0, 0, 0, 0},   {2024, 2, 29, 23, 59, 59, 1}, {1969, 6, 1, 0, 0, 0, 0},
      {-5, 6, 1, 0, 0, 0, 0},      {2024, 13, 1, 0, 0, 0, 0},    {2024, 4, 31, 0, 0, 0, 0},
      {2024, 4, 30, 24, 0, 0, 0},  {2024, 4, 30, 0, 60, 0, 0},   {2024, 4, 30, 0, 0, 60, 0},
      {1970, 1, 1, 0, 0, 0, 1},
  };
  for (const Valid& c : valid) {
    EXPECT_EQ(CallNamed("date_valid_datetime", {Num(c.y), Num(c.mo), Num(c.d), Num(c.h), Num(c.mi), Num(c.s)}).real(),
              c.expected)
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
  }
  UseUtc(true);
  const double morning = Create(2024, 5, 6, 7, 0, 0), evening = Create(2024, 5, 6, 22, 0, 0);
  const double nextMorning = Create(2024, 5, 7, 7, 0, 0);
  EXPECT_EQ(Two("date_compare_date", morning, evening), 0);
  EXPECT_EQ(Two("date_compare_date", nextMorning, evening), 1);
  EXPECT_EQ(Two("date_compare_time", morning, nextMorning), 0);
  EXPECT_EQ(Two("date_compare_time", morning, evening), -1);
  EXPECT_EQ(Two("date_compare_datetime", evening, morning), 1);
  EXPECT_EQ(Two("date_compare_datetime", morning, morning), 0);
  EXPECT_EQ(Two("date_compare_datetime", std::nan(""), morning), -1);
  EXPECT_NEAR(Two("date_month_span", 100, 100 + 365.25), 12, 1e-12);
  EXPECT_NEAR(Two("date_year_span", 100 + 365.25, 100), 1, 1e-12);
  EXPECT_NEAR(Two("date_hour_span", 1, 1.5), 12, 1e-9);
  EXPECT_NEAR(Two("date_second_span", 1, 1.5), 43200, 1e-6);
  EXPECT_NEAR(Get("date_date_of", evening), Create(2024, 5, 6, 0, 0, 0), 1e-9);
  EXPECT_NEAR(Get("date_time_of", Create(2031, 8, 9, 6, 0, 0)), 25569.25 + kHalfSecond, 1e-9);
  EXPECT_EQ(Get("date_date_of", 0), -1);
  EXPECT_EQ(CallNamed("date_datetime_string", {Num(0)}).text(), "invalid time");
  EXPECT_EQ(CallNamed("date_date_string", {Num(Create(2024, 2, 29, 0, 0, 0))}).text(), "02/29/24");
  EXPECT_EQ(CallNamed("date_time_string", {Num(Create(2024, 2, 29, 13, 4, 5))}).text(), "13:04:05");
}

// The setting chooses the zone dates are broken down and built in; the current date does not
// depend on it.
TEST_F(Dates, LocalTimeFollowsTheZoneAndItsDaylightSaving) {
  Zone(kEastern);
  EXPECT_EQ(CallNamed("date_get_timezone", {}).real(), 0);
  const double localNoon = Create(2024, 7, 1, 12, 0, 0);
  UseUtc(true);
  EXPECT_EQ(CallNamed("date_get_timezone", {}).real(), 1);
  const double utcNoon = Create(2024, 7, 1, 12, 0, 0);
  EXPECT_NEAR(localNoon - utcNoon, 4.0 / 24.0, 1e-9);  // summer time is four hours behind
  EXPECT_EQ(Get("date_get_hour", localNoon), 16);
  UseUtc(false);
  EXPECT_EQ(Get("date_get_hour", localNoon), 12);
  // The day the clocks go forward has 23 hours: noon to noon across it.
  const double before = Create(2024, 3, 9, 12, 0, 0);
  const double after = Two("date_inc_day", before, 1);
  EXPECT_EQ(Get("date_get_hour", after), 12);
  EXPECT_NEAR(Two("date_hour_span", before, after), 23, 1e-6);
  // In winter the zone is five hours behind.
  UseUtc(true);
  const double utcWinter = Create(2024, 1, 15, 12, 0, 0);
  UseUtc(false);
  EXPECT_NEAR(Create(2024, 1, 15, 12, 0, 0) - utcWinter, 5.0 / 24.0, 1e-9);

  const double now = CallNamed("date_current_datetime", {}).real();
  UseUtc(true);
  EXPECT_NEAR(CallNamed("date_current_datetime", {}).real(), now, 2.0 / 86400);
  EXPECT_NEAR(now, (double(std::time(nullptr)) + 0.5) / 86400 + 25569, 2.0 / 86400);
  EXPECT_EQ(Get("date_is_today", now), 1);
  EXPECT_EQ(Get("date_is_today", now - 1), 0);
  EXPECT_EQ(Get("date_is_today", 0), 0);
}

TEST_F(Dates, AlarmsOfTheCallingInstance) {
  ObjectAsset* object = AddObject(0, "oAlarm");
  CInstance* inst = AddInstance(object, 100001);
  CallNamed("alarm_set", {Num(3), Num(40)}, inst);
  CallNamed("alarm_set", {Num(12), Num(7)}, inst);  // no such alarm: ignored
  EXPECT_EQ(CallNamed("alarm_get", {Num(3)}, inst).real(), 40);
  EXPECT_EQ(CallNamed("alarm_get", {Num(11)}, inst).real(), -1);
  EXPECT_EQ(CallNamed("alarm_get", {Num(12)}, inst).real(), -1);
  EXPECT_EQ(CallNamed("alarm_get", {Num(-1)}, inst).real(), -1);
  // Outside an instance there are no alarms.
  EXPECT_EQ(CallNamed("alarm_get", {Num(3)}).real(), -1);
  CallResult r = CallNamed("alarm_set", {Num(3), Num(1)});
  EXPECT_EQ(r.error, "");
}

TEST_F(Dates, CurrentDateVariablesFollowTheSetting) {
  Zone("XXX-14");  // fourteen hours ahead of UTC
  const double localHour = CallNamed("variable_global_get", {Str("current_hour")}).real();
  UseUtc(true);
  const double utcHour = CallNamed("variable_global_get", {Str("current_hour")}).real();
  EXPECT_EQ(std::fmod(localHour - utcHour + 24, 24), 14);
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  EXPECT_EQ(Date_GetCurrentTm().tm_yday, utc.tm_yday);
}

}  // namespace bw::date_builtins_test
