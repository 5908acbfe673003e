// SPDX-License-Identifier: MIT
#pragma once
// `_qxString`: text utilities that count in bytes of the ANSI code page (GBK,
// where a Chinese character takes two bytes): counting and cutting by bytes,
// pinyin initials, HTML and URL escaping, searching, GUID texts, cutting
// buffers at their NUL, and a reversible scrambling of texts. Members are
// declared in slot order (slot 7 first).

#include "platform/com/collection.h"

namespace brantel {

class _qxString : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{2d5f2404-5d3e-4123-aac2-5d22b4b8f557}");
    static constexpr const char *interfaceName = "_qxString";
    static const com::InterfaceInfo &typeInfo();

    virtual bool Among(const QString &Item, const QString &ItemList, const QString &Delimiter) = 0; // 7
    virtual QString GUID(bool Pure) = 0;                                                           // 8
    virtual QString FirstCharOfChineseSpells(const QString &Expression) = 0;                       // 9
    virtual qint32 ChineseCharactersNumber(const QString &Expression) = 0;                         // 10
    virtual QString BytesOfString(const QString &Expression, qint32 Bytes) = 0;                    // 11
    virtual qint32 Bytes(const QString &Expression) = 0;                                           // 12
    virtual QString Text2Html(const QString &Text) = 0;                                            // 13
    virtual QString FromBuffer(const QString &BufferString) = 0;                                   // 14
    virtual qint32 TimesAppear(const QString &Expression, const QString &StringToFind) = 0;        // 15
    // Encrypt and UnEncrypt only obscure a text from a casual glance: the
    // scheme is fixed and keyless, so anyone with this library reads it back.
    // They are no protection for passwords or other secrets.
    virtual QString Encrypt(const QString &Expression) = 0;                                        // 16
    virtual QString UnEncrypt(const QString &EncryptedString) = 0;                                 // 17
    virtual qint32 FindOneOf(const QString &Expression, const QString &CharsToFind) = 0;           // 18
    virtual QString SQL2URL(const QString &Expression) = 0;                                        // 19

protected:
    ~_qxString() = default;
};

} // namespace brantel
