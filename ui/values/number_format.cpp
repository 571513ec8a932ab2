/*
 * Writes a value in decimal, or for any other format as "$" and eight upper-case hex digits: -1
 * becomes $FFFFFFFF.
 */
#include "values/number_format.h"

namespace quarnel {

QString FormatNumber(std::int64_t value, TNumberFormat format) {
    if (format == TNumberFormat::Decimal) {
        return QString::number(value);
    }
    return QStringLiteral("$%1")
        .arg(static_cast<std::uint32_t>(value), 8, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace quarnel
