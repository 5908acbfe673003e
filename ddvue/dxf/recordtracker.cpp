// SPDX-License-Identifier: MIT
#include "recordtracker.h"

#include <algorithm>
#include <iterator>

namespace ddvue::dxf {

// Follows a DXF file as a state machine fed one group at a time, in file order, through take().
// The flags for "in a section", "awaiting its name" and "in a POLYLINE" decide how the next group
// is read; passedOver() judges a malformed group by the same state, and verdict() sums up once the
// groups have run out. A refusal is final: it stores the reason that verdict() returns first.
RecordTracker::Step RecordTracker::refuse(const QString &why)
{
    m_error = why;
    m_ended = true;
    return Step::Refused;
}

RecordTracker::Step RecordTracker::take(int code, const QByteArray &value)
{
    if (code == 0)
        ++m_records;
    if (!m_inSection) {
        // The name has to be the very next group after 0/SECTION; even a 999 comment in between is
        // refused.
        if (m_awaitingName) {
            m_awaitingName = false;
            if (code != 2)
                return refuse(QStringLiteral("a section without its name"));
            ++m_sections;
            m_inSection = true;
            m_sectionName = value;
            m_section = value == "HEADER"     ? Section::Header
                        : value == "TABLES"   ? Section::Tables
                        : value == "BLOCKS"   ? Section::Blocks
                        : value == "ENTITIES" ? Section::Entities
                                              : Section::Other;
            m_sawEntities = m_sawEntities || m_section == Section::Entities;
            // An empty record means that no group 0 has followed the name yet, which passedOver()
            // relies on.
            m_record.clear();
            m_polyline = false;
            return Step::SectionStart;
        }
        if (code == 0 && value == "SECTION") {
            m_awaitingName = true;
            return Step::Nothing;
        }
        if (code == 0 && value == "EOF") {
            m_ended = true;
            return Step::FileEnd;
        }
        if (code == 999)
            return Step::Nothing; // a comment
        return refuse(QStringLiteral("a group outside any section"));
    }
    if (code != 0)
        return Step::Group;
    if (m_polyline && (value == "VERTEX" || value == "SEQEND")) {
        // A VERTEX leaves the record as POLYLINE, so a malformed vertex costs the whole polyline.
        // SEQEND becomes the record itself, and passedOver() then counts no loss.
        if (value == "SEQEND") {
            m_record = value;
            m_polyline = false;
        }
        return Step::RecordGoesOn;
    }
    // Any other group 0 closes the polyline, even if its SEQEND never came.
    m_polyline = false;
    if (value == "ENDSEC") {
        m_inSection = false;
        return Step::SectionEnd;
    }
    if (value == "EOF") {
        // A writer that left out the last ENDSEC.
        m_inSection = false;
        m_ended = m_endedInSection = true;
        return Step::FileEnd;
    }
    m_record = value;
    m_polyline = value == "POLYLINE" && inEntities();
    return Step::RecordStart;
}

// An entity or table record is left out whole; what gives the file its
// structure (sections, blocks, tables) keeps the groups read before.
RecordTracker::Cost RecordTracker::passedOver()
{
    if (!m_inSection)
        return Cost::Nothing;
    if (m_record.isEmpty())
        return inEntities() ? Cost::UnseenEntity : Cost::Nothing;
    static const QByteArray structure[] = {"BLOCK", "ENDBLK", "TABLE", "ENDTAB", "SEQEND"};
    if (std::find(std::begin(structure), std::end(structure), m_record) != std::end(structure))
        return Cost::Nothing;
    // Forgets the polyline, so that a VERTEX coming next is reported as a RecordStart and not as
    // part of the record given up.
    m_polyline = false;
    return Cost::Record;
}

// A file ends with EOF; one that stops right after a whole section lost
// nothing it had begun.
QString RecordTracker::verdict() const
{
    if (!m_error.isEmpty())
        return m_error;
    if (!m_ended && m_inSection)
        return QStringLiteral("the file ends inside a section");
    // m_section keeps its last value after ENDSEC, so None here means that no section was ever
    // opened.
    if (!m_ended && m_section == Section::None)
        return QStringLiteral("no DXF sections in the file");
    return {};
}

} // namespace ddvue::dxf
