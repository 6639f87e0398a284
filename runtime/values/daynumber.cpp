/*
 * Turns Qt dates and times into plain integers and back by shifting each by a fixed origin, with 0
 * exchanged for an invalid value in both directions.
 */
#include "values/daynumber.h"

namespace orv {
namespace {

constexpr qint64 dayZeroJulian = 2378858; // Julian day of 28 December 1800
constexpr int millisecondsPerHundredth = 10;

} // namespace

int dayNumber(const QDate& date) {
    if (!date.isValid())
        return 0;
    // For 1 January 1801, Julian day 2378862 minus 2378858 gives 4.
    const qint64 day = date.toJulianDay() - dayZeroJulian;
    return day > 0 ? static_cast<int>(day) : 0;
}

QDate dateOfDay(int day) {
    if (day <= 0)
        return {};
    return QDate::fromJulianDay(dayZeroJulian + day);
}

int today() {
    return dayNumber(QDate::currentDate());
}

int clockOfTime(const QTime& time) {
    if (!time.isValid())
        return 0;
    return time.msecsSinceStartOfDay() / millisecondsPerHundredth + 1;
}

QTime timeOfClock(int clock) {
    if (clock < 1 || clock > lastClock)
        return {};
    // Clock 8640000 becomes 86399990 ms, the day's last hundredth.
    return QTime::fromMSecsSinceStartOfDay((clock - 1) * millisecondsPerHundredth);
}

int clockNow() {
    return clockOfTime(QTime::currentTime());
}

} // namespace orv
