#pragma once
// Dates as day numbers and times of day as clock values, the forms stored in LONG fields.
//
// Day number: days since 28 December 1800 (Gregorian calendar throughout, so 29 February 1900
// does not exist); 1 January 1801 is day 4; 0 means no date. Dates before 29 December 1800 cannot
// be held and give 0 like an invalid date.
// Clock value: hundredths of a second since midnight plus one; 1 is 00:00:00.00, 8640000 is
// 23:59:59.99; 0 means no time.

#include <QDate>
#include <QTime>

namespace orv {

constexpr int lastClock = 8640000;

int dayNumber(const QDate& date);
// Invalid QDate for 0 and for negative numbers.
QDate dateOfDay(int day);
int today();

// Milliseconds below a hundredth are dropped.
int clockOfTime(const QTime& time);
// Invalid QTime for 0 and for values outside 1..8640000.
QTime timeOfClock(int clock);
int clockNow();

} // namespace orv
