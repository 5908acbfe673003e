// SPDX-License-Identifier: MIT
#pragma once
// Where in a DXF file's structure each group stands: between sections, in
// which section, in which record (a table entry, a block's start or end, an
// entity). The group stream of a DXF file is sections of records, each
// record starting at its group 0; a POLYLINE's record goes on through its
// VERTEX records to its SEQEND, as one entity.
//
// The tracker refuses what is no DXF (a group outside any section, a section
// without its name, a file that ends inside a section or holds no section)
// and says what a malformed group costs.

#include <QByteArray>
#include <QString>

namespace ddvue::dxf {

enum class Section { None, Header, Tables, Blocks, Entities, Other };

class RecordTracker {
public:
    enum class Step {
        Nothing,      // a comment between sections, a section's opening group 0
        SectionStart, // a section's name: section(), sectionName()
        RecordStart,  // a group 0 that starts a record: record()
        Group,        // a group of the record being read (or of a section before its first record)
        RecordGoesOn, // a VERTEX or SEQEND of the POLYLINE being read
        SectionEnd,   // the section's ENDSEC
        FileEnd,      // EOF; the section it ends too: endedInSection()
        Refused,      // the file is no DXF: error()
    };

    Step take(int code, const QByteArray &value);

    // What a malformed group costs, which the reader passed over with the
    // rest of its record, up to the next group 0 (the group take() gets
    // next).
    enum class Cost {
        Nothing,      // outside sections, or in what gives the file its structure
        UnseenEntity, // right after a section's name: the group 0 that went wrong was an entity's
        Record,       // the record being read is left out whole
    };
    Cost passedOver();

    // Once the groups have ended: why the file is refused, empty if it is
    // not.
    QString verdict() const;

    Section section() const { return m_section; }
    bool inSection() const { return m_inSection; }
    // Of entities: BLOCKS and ENTITIES.
    bool inEntities() const { return m_inSection && (m_section == Section::Entities || m_section == Section::Blocks); }
    const QByteArray &sectionName() const { return m_sectionName; }
    bool firstSection() const { return m_sections == 1; }
    bool sawEntities() const { return m_sawEntities; }
    // The type of the record being read ("POLYLINE" through its vertices,
    // then "SEQEND"); empty right after a section's name.
    const QByteArray &record() const { return m_record; }
    // Group 0s so far, this one included: records are known by this number.
    qint64 records() const { return m_records; }
    bool ended() const { return m_ended; }
    bool endedInSection() const { return m_endedInSection; }
    const QString &error() const { return m_error; }

private:
    Step refuse(const QString &why);

    Section m_section = Section::None;
    QByteArray m_sectionName;
    QByteArray m_record;
    QString m_error;
    qint64 m_records = 0;
    int m_sections = 0;
    bool m_inSection = false;
    bool m_awaitingName = false;
    bool m_polyline = false; // a POLYLINE's vertices may follow
    bool m_sawEntities = false;
    bool m_ended = false;
    bool m_endedInSection = false;
};

} // namespace ddvue::dxf
