// SPDX-License-Identifier: MIT
#pragma once

#include "ilog.h"
#include "iqxstring.h"

#include <QRandomGenerator>

namespace brantel {

// Text utilities. The pinyin initials live in pinyin.cpp, the escaping tables
// in textescape.cpp, the scrambling of Encrypt/UnEncrypt in scramble.cpp.
class qxString final : public com::Dispatch<_qxString> {
public:
    static constexpr com::Guid clsid = com::guid("{600cbc6e-f25b-455a-9d74-1cddcd7bc41d}");

    // The object's own log, which receives UnEncrypt's error report: by
    // default the library's ("BrantelLib" in the library's folder).
    qxString();
    explicit qxString(com::ComPtr<_Log> log);

    bool Among(const QString &Item, const QString &ItemList, const QString &Delimiter) override;
    QString GUID(bool Pure) override;
    QString FirstCharOfChineseSpells(const QString &Expression) override;
    qint32 ChineseCharactersNumber(const QString &Expression) override;
    QString BytesOfString(const QString &Expression, qint32 Bytes) override;
    qint32 Bytes(const QString &Expression) override;
    QString Text2Html(const QString &Text) override;
    QString FromBuffer(const QString &BufferString) override;
    qint32 TimesAppear(const QString &Expression, const QString &StringToFind) override;
    QString Encrypt(const QString &Expression) override;
    QString UnEncrypt(const QString &EncryptedString) override;
    qint32 FindOneOf(const QString &Expression, const QString &CharsToFind) override;
    QString SQL2URL(const QString &Expression) override;

private:
    com::ComPtr<_Log> m_log;
    // Draws the per-byte keys of Encrypt.
    QRandomGenerator m_keys;
};

} // namespace brantel
