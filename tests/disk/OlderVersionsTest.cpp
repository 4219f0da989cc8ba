#include "disk/OlderVersions.h"

#include "base/Lists.h"
#include "kit/Sandbox.h"

using namespace DiskReclaimScanner;

TEST(OlderVersions, TheKeyIsTheNameWithoutItsSignsOfBeingACopy)
{
    const std::pair<QString, VersionKey> cases[]{
        {u"Report.PDF"_s, {u"report"_s, u"pdf"_s, false}},
        {u"notes.txt~"_s, {u"notes"_s, u"txt"_s, true}},
        {u"data.csv.bak"_s, {u"data"_s, u"csv"_s, true}},
        {u"plan final_v2 copy.md"_s, {u"plan"_s, u"md"_s, true}},
        {u"Logo FINAL (2).png"_s, {u"logo"_s, u"png"_s, true}},
        {u"site.previous-20260105-093000.zip"_s, {u"site"_s, u"zip"_s, true}},
        {u"dump_2026-01-05T09-30.sql"_s, {u"dump"_s, u"sql"_s, true}},
        {u"2024-05-01.csv"_s, {u"2024-05-01"_s, u"csv"_s, false}},
        {u"photocopy.jpg"_s, {u"photocopy"_s, u"jpg"_s, false}},
    };
    for (const auto &[name, key] : cases)
        EXPECT_EQ(versionKey(name), key) << name;
}

TEST(OlderVersions, TheNewestCopyOfAFolderStays)
{
    struct Case {
        /// Names with the second in which they were written.
        QList<std::pair<QString, int>> files;
        QStringList older;
        QString root = u"/srv/shop"_s;
    };
    const Case cases[]{
        {{{u"report.pdf"_s, 0}, {u"report copy.pdf"_s, 1}}, {u"report.pdf"_s}},
        {{{u"report copy.pdf"_s, 0}, {u"report.pdf"_s, 0}}, {u"report copy.pdf"_s}},
        {{{u"a_v2.pdf"_s, 0}, {u"a_v1.pdf"_s, 0}}, {u"a_v2.pdf"_s}},
        {{{u"report_v2.pdf"_s, 0}, {u"report.docx"_s, 1}, {u"old/report.pdf"_s, 1}}, {}},
        {{{u"Readme.md"_s, 0}, {u"README.md"_s, 90}}, {}},
        {{{u"photo.jpg"_s, 0}, {u"photo 2.jpg"_s, 59}}, {}},
        {{{u"photo.jpg"_s, 0}, {u"photo 2.jpg"_s, 60}}, {u"photo.jpg"_s}},
        {{{u"page-1.png"_s, 0}, {u"page-2.png"_s, 600}}, {}},
        {{{u"a.txt"_s, 1}, {u"a.txt~"_s, 0}}, {}, u"/home/ada/.agent/tree"_s},
    };
    for (const auto &[files, older, root] : cases) {
        QList<VersionCandidate> candidates;
        for (const auto &[name, second] : files)
            candidates << VersionCandidate{
                .path = root + u'/' + name, .rootPath = root, .modifiedAt = QDateTime::fromSecsSinceEpoch(second)};
        EXPECT_EQ(mapped(olderVersions(candidates), &OlderVersionItem::name), older) << files.first().first;
    }
}
