#include "fingerprint.h"

#include <QFile>

namespace keyflow {

// One subtraction must bring every running sum back below the modulus, and each group must fit four
// hexadecimal digits.
static_assert(FingerprintModulus > 0 && FingerprintModulus <= 0x10000);
static_assert(FingerprintWeights[0] * 255 < FingerprintModulus && FingerprintWeights[1] * 255 < FingerprintModulus
    && FingerprintWeights[2] * 255 < FingerprintModulus);

namespace {
    // The last four uppercase hexadecimal digits of the number.
    QString group(qint64 value)
    {
        const QString hex = QStringLiteral("000") + QString::number(value, 16).toUpper();
        return hex.right(4);
    }

    qint32 reduce(qint32 sum)
    {
        return sum >= FingerprintModulus ? sum - FingerprintModulus : sum;
    }
} // namespace

QString FingerprintOf(const QByteArray& bytes)
{
    // Kept at full width: a file of 2 GiB or more must still give its lowest four digits, not a sign.
    const qint64 length = bytes.size();
    qint32 plain = 0;
    qint32 weighted = 0;
    for (qsizetype p = 0; p < bytes.size(); ++p) {
        const qint32 value = static_cast<unsigned char>(bytes[p]);
        plain = reduce(plain + value);
        weighted = reduce(weighted + value * FingerprintWeights[p % 3]);
    }
    return group(length) + u'-' + group(plain) + u'-' + group(weighted);
}

QString FileFingerprint(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return {};
    }
    return FingerprintOf(bytes);
}

} // namespace keyflow
