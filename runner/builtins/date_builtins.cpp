// The date, time and alarm built-ins. Dates go to seconds since 1970 and back through the
// standard time routines, so calendar arithmetic is their normalisation (day 32 of a month is
// the next month's first days, month 13 January of the next year).

#include "runner/builtins/date_builtins.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "runner/base/instance.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// BreakDown and Normalise both read this, so a date taken apart and put together again stays the
// same instant; date values themselves do not depend on it.
bool g_useUtc = false;

constexpr double kUnixEpochDate = 25569.0;  // 1970-01-01 as days since 1899-12-30
constexpr double kSecondsPerDay = 86400.0;
// The last second the breaking down accepts: 3000-12-31 23:59:59 UTC.
constexpr int64_t kLastSecond = 32535215999LL;

bool BreakDown(double date, std::tm* out) {
  // Days become whole seconds since 1970: 25570.5 gives 1.5 * 86400 = 129600, which is 2 January
  // 1970 12:00 in UTC.
  const double seconds = std::trunc((date - kUnixEpochDate) * kSecondsPerDay);
  // NaN fails both tests, so it is refused too.
  if (!(seconds >= 0.0 && seconds <= double(kLastSecond))) return false;
  const std::time_t t = static_cast<std::time_t>(seconds);
  return (g_useUtc ? gmtime_r(&t, out) : localtime_r(&t, out)) != nullptr;
}

// Second 0 becomes 25569 plus 0.5 / 86400. Without the half, rounding could leave a date just
// under its second, and truncation would give the second before.
double DateFromSeconds(int64_t seconds) {
  // The half second makes BreakDown's truncation give back the same second.
  return (double(seconds) + 0.5) / kSecondsPerDay + kUnixEpochDate;
}

// Normalises the fields and gives the date; false when the fields name no representable time.
bool Normalise(std::tm tm, double* date) {
  // With -1, mktime works out for itself whether daylight saving applies to the new fields. tm is
  // a copy, so the caller's fields stay as they were.
  tm.tm_isdst = -1;
  errno = 0;
  const std::time_t t = g_useUtc ? timegm(&tm) : mktime(&tm);
  // -1 is also the proper result for one second before 1970, so only a changed errno marks a
  // failure; that is why errno is cleared first.
  if (t == std::time_t(-1) && errno != 0) return false;
  *date = DateFromSeconds(int64_t(t));
  return true;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int DaysInMonth(int year, int month1) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month1 < 1 || month1 > 12) return 0;
  return month1 == 2 && IsLeapYear(year) ? 29 : kDays[month1 - 1];
}

int64_t SecondsIntoYear(int year, int month1, int day, int hour, int minute, int second) {
  if (year < 0) return 0;
  int64_t days = 0;
  for (int m = 1; m < month1 && m <= 12; ++m) days += DaysInMonth(year, m);
  // Whole months before month1 are added up, then the day counts from 0: 1 March 2024 gives 31 +
  // 29 = 60 days, or 5184000 seconds.
  return (days + day - 1) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

// A dayOffset of 1 makes 1 January day 1 rather than day 0, which the day and week numbers need;
// the hour, minute and second counts pass 0.
int64_t SecondsIntoYear(const std::tm& tm, int dayOffset) {
  return SecondsIntoYear(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday + dayOffset, tm.tm_hour,
                         tm.tm_min, tm.tm_sec);
}

void DateSetReal(RValue& result, double v) { RValue_InitReal(&result, v); }

double Arg0(RValue* args) { return Arg_GetReal(args, 0); }

// The date argument broken down, amount * unit added to one field, normalised again; -1 when the
// date is invalid or the field would leave the range the time routines count in.
void Increment(RValue& result, RValue* args, int std::tm::*field, int64_t unit) {
  std::tm tm{};
  double date = -1;
  const int64_t amount = Arg_GetInt32(args, 1);
  if (BreakDown(Arg0(args), &tm)) {
    // The sum is taken in 64 bits so that a large amount times 7 cannot overflow before the range
    // check. Three weeks from day 20 give day 41, which Normalise carries into the next month.
    const int64_t sum = int64_t(tm.*field) + amount * unit;
    if (sum >= INT32_MIN && sum <= INT32_MAX) {
      tm.*field = int(sum);
      if (!Normalise(tm, &date)) date = -1;
    }
  }
  DateSetReal(result, date);
}

// A field of the broken-down date, `invalid` when it cannot be broken down.
template <typename Field>
void GetField(RValue& result, RValue* args, double invalid, Field field) {
  std::tm tm{};
  DateSetReal(result, BreakDown(Arg0(args), &tm) ? double(field(tm)) : invalid);
}

void Span(RValue& result, double v) { DateSetReal(result, std::fabs(v)); }

int DateCompare(int64_t a, int64_t b) { return a > b ? 1 : (a == b ? 0 : -1); }

// Orders two broken-down dates by a key; a date that cannot be broken down keys as -1, before
// every valid one.
template <typename Key>
void CompareKeys(RValue& result, RValue* args, Key key) {
  std::tm a{}, b{};
  // Two dates that both fail share the key -1 and so compare as equal; a key function must give
  // valid dates nothing below 0.
  const int64_t ka = BreakDown(Arg_GetReal(args, 0), &a) ? key(a) : -1;
  const int64_t kb = BreakDown(Arg_GetReal(args, 1), &b) ? key(b) : -1;
  DateSetReal(result, DateCompare(ka, kb));
}

void Format(RValue& result, RValue* args, const char* format) {
  std::tm tm{};
  if (!BreakDown(Arg0(args), &tm)) {
    RValue_InitString(&result, "invalid time");
    return;
  }
  char text[1024];
  const size_t n = strftime(text, sizeof text, format, &tm);
  // strftime returns 0 when the text does not fit and leaves the buffer undefined, so ending it at
  // n yields an empty text in that case.
  text[n] = '\0';
  RValue_InitString(&result, text);
}

CInstance* InstanceSelf(CInstance* self) {
  // Anything but a real instance gives null, and the alarm functions test for that before touching
  // an alarm.
  return self != nullptr && self->objectKind == OBJECT_KIND_INSTANCE ? self : nullptr;
}

}  // namespace

bool Builtins_DateUsesUtc() { return g_useUtc; }
void Builtins_DateSetUsesUtc(bool utc) { g_useUtc = utc; }
}  // namespace bw

std::tm bw::Date_GetCurrentTm() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // Follows the same setting as BreakDown, so date_is_today compares two sets of fields from the
  // same zone.
  if (bw::Builtins_DateUsesUtc()) {
    gmtime_r(&now, &tm);
  } else {
    localtime_r(&now, &tm);
  }
  return tm;
}

using bw::Value_InitUndefined;

void date_current_datetime(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // The value counts from 1970 in UTC whatever the setting; local time comes in only when it is
  // broken down.
  bw::DateSetReal(result, bw::DateFromSeconds(int64_t(std::time(nullptr))));
}

void date_create_datetime(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  std::tm tm{};
  // The year counts from 1900 and is raised to 1900; years past the time routines' range fail
  // the conversion below.
  const int64_t year = int64_t(bw::Arg_GetInt32(args, 0)) - 1900;
  // The subtraction was done in 64 bits, so even the lowest int32 year does not wrap. A year of
  // 1850 is treated as 1900.
  tm.tm_year = year < 0 ? 0 : int(year);
  tm.tm_mon = bw::Arg_GetInt32(args, 1) - 1;
  tm.tm_mday = bw::Arg_GetInt32(args, 2);
  tm.tm_hour = bw::Arg_GetInt32(args, 3);
  tm.tm_min = bw::Arg_GetInt32(args, 4);
  tm.tm_sec = bw::Arg_GetInt32(args, 5);
  double date = 0;
  if (!bw::Normalise(tm, &date)) {
    // A failure here is a reported error rather than -1, and result is left unwritten.
    bw::Runtime_ReportError("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return;
  }
  bw::DateSetReal(result, date);
}

void date_valid_datetime(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int year = bw::Arg_GetInt32(args, 0), month = bw::Arg_GetInt32(args, 1), day = bw::Arg_GetInt32(args, 2);
  const int hour = bw::Arg_GetInt32(args, 3), minute = bw::Arg_GetInt32(args, 4), second = bw::Arg_GetInt32(args, 5);
  // The fields are tested as given, with nothing carried over: 29 February 2023 is refused because
  // that month has 28 days, while date_create_datetime would make it 1 March. The month is tested
  // before the day count is looked up.
  const bool valid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= bw::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                     minute <= 59 && second >= 0 && second <= 59;
  bw::DateSetReal(result, valid ? 1 : 0);
}

// 29 February 2024 plus one year is 29 February 2025, which normalises to 1 March 2025.
void date_inc_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_year, 1);
}
// The day is not clamped: 31 January 2023 plus one month is 31 February, which normalises to 3
// March.
void date_inc_month(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_mon, 1);
}
void date_inc_week(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_mday, 7);
}
void date_inc_day(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_mday, 1);
}
void date_inc_hour(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_hour, 1);
}
void date_inc_minute(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_min, 1);
}
void date_inc_second(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Increment(r, a, &std::tm::tm_sec, 1);
}

void date_get_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_year + 1900; });
}
void date_get_month(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_mon + 1; });
}
// Days 1 to 6 of January are in week 0 and 7 January starts week 1, since the day number is
// divided by 7 and cut. 31 December of a common year gives 365 / 7 = 52.
void date_get_week(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return bw::SecondsIntoYear(t, 1) / 86400 / 7; });
}
void date_get_day(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_mday; });
}
void date_get_hour(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_hour; });
}
void date_get_minute(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_min; });
}
void date_get_second(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_sec; });
}
void date_get_weekday(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, -1, [](const std::tm& t) { return t.tm_wday; });
}
// 1 January is day 1, so the 0 for a refused date is not a valid day number.
void date_get_day_of_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 0, [](const std::tm& t) { return bw::SecondsIntoYear(t, 1) / 86400; });
}
// The count starts at 0: 2 January 05:00 gives 24 + 5 = 29.
void date_get_hour_of_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 0, [](const std::tm& t) { return bw::SecondsIntoYear(t, 0) / 3600; });
}
void date_get_minute_of_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 0, [](const std::tm& t) { return bw::SecondsIntoYear(t, 0) / 60; });
}
void date_get_second_of_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 0, [](const std::tm& t) { return bw::SecondsIntoYear(t, 0); });
}

// The spans work on the raw difference and never break a date down, so no date is refused. A year
// is the average 365.25 days: 365 days apart gives about 0.9993.
void date_year_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, (bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1)) * (1.0 / 365.25));
}
void date_month_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, (bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1)) * (12.0 / 365.25));
}
void date_week_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, (bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1)) * (1.0 / 7.0));
}
void date_day_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1));
}
void date_hour_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, (bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1)) * 24);
}
void date_minute_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, (bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1)) * 1440);
}
void date_second_span(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::Span(r, (bw::Arg_GetReal(a, 0) - bw::Arg_GetReal(a, 1)) * 86400);
}

void date_compare_datetime(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  const double d1 = bw::Arg_GetReal(a, 0), d2 = bw::Arg_GetReal(a, 1);
  bw::DateSetReal(r, d1 > d2 ? 1 : (d1 == d2 ? 0 : -1));
}
void date_compare_date(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::CompareKeys(r, a, [](const std::tm& t) {
    return int64_t(t.tm_year) * 366 + int64_t(t.tm_mon) * 31 + t.tm_mday;
  });
}
// The key is the second of the day, 3723 for 01:02:03, whatever the dates.
void date_compare_time(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::CompareKeys(r, a, [](const std::tm& t) {
    return (int64_t(t.tm_hour) * 60 + t.tm_min) * 60 + t.tm_sec;
  });
}

void date_date_of(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  std::tm tm{};
  double date = -1;
  if (bw::BreakDown(bw::Arg0(a), &tm)) {
    // Midnight is taken in the current zone, UTC or local, because BreakDown and Normalise both
    // follow the setting.
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    if (!bw::Normalise(tm, &date)) date = -1;
  }
  bw::DateSetReal(r, date);
}
void date_time_of(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  std::tm tm{};
  double date = -1;
  if (bw::BreakDown(bw::Arg0(a), &tm)) {
    // The time is put on 1 January 1970, so in UTC 06:00 gives 25569.25 plus the half second.
    tm.tm_year = 70;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    if (!bw::Normalise(tm, &date)) date = -1;
  }
  bw::DateSetReal(r, date);
}

// %c, %x and %X take their form from the current C locale, so these texts can differ between
// systems.
void date_datetime_string(RValue& r, CInstance*, CInstance*, int, RValue* a) { bw::Format(r, a, "%c"); }
void date_date_string(RValue& r, CInstance*, CInstance*, int, RValue* a) { bw::Format(r, a, "%x"); }
void date_time_string(RValue& r, CInstance*, CInstance*, int, RValue* a) { bw::Format(r, a, "%X"); }

void date_days_in_month(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 0, [](const std::tm& t) { return bw::DaysInMonth(t.tm_year + 1900, t.tm_mon + 1); });
}
// A refused date gives 365 here, not -1 or 0.
void date_days_in_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 365, [](const std::tm& t) { return bw::IsLeapYear(t.tm_year + 1900) ? 366 : 365; });
}
void date_leap_year(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  bw::GetField(r, a, 0, [](const std::tm& t) { return bw::IsLeapYear(t.tm_year + 1900) ? 1 : 0; });
}
void date_is_today(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  const std::tm now = bw::Date_GetCurrentTm();
  bw::GetField(r, a, 0, [&now](const std::tm& t) {
    return t.tm_year == now.tm_year && t.tm_mon == now.tm_mon && t.tm_yday == now.tm_yday ? 1 : 0;
  });
}

void date_set_timezone(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  // Any non-zero value selects UTC. Dates already held keep their values, but their fields may
  // read differently from now on.
  bw::Builtins_DateSetUsesUtc(bw::Arg_GetInt32(a, 0) != 0);
  bw::DateSetReal(r, 0);
}
void date_get_timezone(RValue& r, CInstance*, CInstance*, int, RValue*) {
  bw::DateSetReal(r, bw::Builtins_DateUsesUtc() ? 1 : 0);
}

// Outside an instance there are no alarms: reads give -1 and writes are ignored.
void alarm_get(RValue& r, CInstance* self, CInstance*, int, RValue* a) {
  const int32_t index = bw::Arg_GetInt32(a, 0);
  CInstance* inst = bw::InstanceSelf(self);
  bw::DateSetReal(r, inst != nullptr ? inst->GetAlarm(index) : -1);
}
void alarm_set(RValue&, CInstance* self, CInstance*, int, RValue* a) {
  const int32_t index = bw::Arg_GetInt32(a, 0);
  const int32_t value = bw::Arg_GetInt32(a, 1);
  if (CInstance* inst = bw::InstanceSelf(self)) inst->SetAlarm(index, value);
}
