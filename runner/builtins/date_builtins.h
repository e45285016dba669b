#pragma once
// Dates, times and the instance alarms. A date is a real counting days since 1899-12-30 00:00,
// the fraction being the time of day. Dates are broken down and normalised by the standard time
// routines, in local time or in UTC according to one process-wide setting (local at start).
//
// DATE_BUILTINS(X) calls X(name, argc) for the date built-ins, in registration order.

#include <ctime>

#include "runner/value/heap/rvalue.h"

#define DATE_BUILTINS(X)                                                                          \
  X(date_current_datetime, 0) X(date_create_datetime, 6) X(date_valid_datetime, 6)                \
  X(date_inc_year, 2) X(date_inc_month, 2) X(date_inc_week, 2) X(date_inc_day, 2)                 \
  X(date_inc_hour, 2) X(date_inc_minute, 2) X(date_inc_second, 2) X(date_get_year, 1)             \
  X(date_get_month, 1) X(date_get_week, 1) X(date_get_day, 1) X(date_get_hour, 1)                 \
  X(date_get_minute, 1) X(date_get_second, 1) X(date_get_weekday, 1) X(date_get_day_of_year, 1)   \
  X(date_get_hour_of_year, 1) X(date_get_minute_of_year, 1) X(date_get_second_of_year, 1)         \
  X(date_year_span, 2) X(date_month_span, 2) X(date_week_span, 2) X(date_day_span, 2)             \
  X(date_hour_span, 2) X(date_minute_span, 2) X(date_second_span, 2)                              \
  X(date_compare_datetime, 2) X(date_compare_date, 2) X(date_compare_time, 2) X(date_date_of, 1)  \
  X(date_time_of, 1) X(date_datetime_string, 1) X(date_date_string, 1) X(date_time_string, 1)     \
  X(date_days_in_month, 1) X(date_days_in_year, 1) X(date_leap_year, 1) X(date_is_today, 1)       \
  X(date_set_timezone, 1) X(date_get_timezone, 0)

#define DATE_DECLARE_BUILTIN(name, argc) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
DATE_BUILTINS(DATE_DECLARE_BUILTIN)
#undef DATE_DECLARE_BUILTIN

void alarm_set(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void alarm_get(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

namespace bw {
// The current time broken down in local time or UTC, as the setting says; the current-date
// built-in variables read their fields from it.
std::tm Date_GetCurrentTm();

// The time-zone setting: false local time, true UTC.
bool Builtins_DateUsesUtc();
void Builtins_DateSetUsesUtc(bool utc);
}  // namespace bw
