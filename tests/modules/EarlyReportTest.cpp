// The earlier build's reports of its three items: whole reports against reviewed fixtures, with
// the formula pictures named at their places, and the places of the other formula pictures.
#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelJoin.h"
#include "modules/SteelStable.h"

#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "output/util/Folders.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

#include "EarlyFormulaPictures.h"
#include "ReportFixture.h"
#include "ReportLines.h"
#include "SteelJoinCases.h"
#include "SteelStableCases.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>

#include <vector>

#include <gtest/gtest.h>

using namespace tarvik;
using test::makeCompression;
using test::makeSkewedFilletWeld;

namespace {

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The sketches every rebar support report shows, beside the formula pictures.
const char* const kSketches[] = {"1.1.01.jpg", "1.1.02.jpg", "1.1.03.jpg"};

// The earlier host writes the project information into the report's editor itself.
void writeHostInfo(QTextDocument* editor) {
    QTextCursor end(editor);
    end.movePosition(QTextCursor::End);
    QTextCharFormat body;
    body.setFontPointSize(12);
    body.setForeground(QColor(0, 0, 0));
    end.insertText(u("滨江花园3号楼工程；工程建设地点:江宁区滨江路88号"), body);
    end.insertBlock();
}

class EarlyReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CreateDm(QStringLiteral(TARVIK_DB_FILE)); }
    static void TearDownTestSuite() { DestroyDm(); }

    void SetUp() override {
        initFolders(m_host.path());
        QDir().mkpath(TmpFolder());
        // Pictures that differ in size, so that each is told apart by its bytes.
        int k = 0;
        std::vector<const char*> pictures(std::begin(kSketches), std::end(kSketches));
        pictures.insert(pictures.end(), test::kEarlyFormulaPictures.begin(),
                        test::kEarlyFormulaPictures.end());
        for (const char* name : pictures) {
            const QString path = pictureFolder() + u(name);
            QDir().mkpath(QFileInfo(path).path());
            QImage image(8 + k++, 8, QImage::Format_RGB32);
            image.fill(Qt::white);
            ASSERT_TRUE(image.save(path, "JPG")) << name;
        }
        resetProjectInfo();
        setProjectInfoCallback(nullptr);
        setEditorInfoCallback(&writeHostInfo);
    }
    void TearDown() override { setEditorInfoCallback(nullptr); }

    QString pictureFolder() const { return ProductFolder() + QStringLiteral("Bmp/"); }

    QStringList report(TKxObj& item) {
        item.WriteReport(&m_editor);
        return lines();
    }
    QStringList lines() const {
        QStringList all;
        for (const QString& line : test::reportLines(m_document, pictureFolder())) {
            all.append(line);
        }
        return all;
    }
    // The formula pictures of the report, in their order.
    QStringList pictures(TKxObj& item) {
        QStringList found;
        for (const QString& line : report(item)) {
            const qsizetype open = line.indexOf(QLatin1Char('['));
            if (open >= 0 && line.endsWith(QLatin1Char(']'))) {
                found.append(line.mid(open + 1, line.size() - open - 2));
            }
        }
        return found;
    }

    ScopedEdition m_edition{Edition::Early};
    QTemporaryDir m_host;
    QTextDocument m_document;
    RichEdit m_editor{m_document};
};

QStringList fixtureLines(const char* name) {
    return test::fixtureLines(QStringLiteral(TARVIK_FIXTURES), name);
}

void makeRebarSupport(TSteelBracket& item) {
    item.setSc1(kSectionChannel);
    item.setSteelType1(3);
    item.setSc2(kSectionEqualAngle);
    item.setSteelType2(18);
    item.setP(2.5);
    item.setL(1.6);
    item.setLoad(1.5);
    item.setB(1.2);
    item.setQ(3.2);
    item.setS(215);
    item.setH(1.8);
}

} // namespace

TEST_F(EarlyReport, WholeReportsMatchTheReviewedFixtures) {
    {
        SCOPED_TRACE("steel-bracket.txt");
        TSteelBracket item;
        makeRebarSupport(item);
        test::expectSameLines(report(item), fixtureLines("steel-bracket.txt"));
        // The last step hides the earlier progress window, which then starts again from 0.
        EXPECT_FALSE(FmJdt()->isVisible());
        EXPECT_EQ(FmJdt()->progress(), 0);
    }
    {
        // The strength line and its verdict name the compression member it is.
        SCOPED_TRACE("steel-stable-compression.txt");
        TSteelStable item;
        makeCompression(item);
        test::expectSameLines(report(item), fixtureLines("steel-stable-compression.txt"));
    }
    {
        SCOPED_TRACE("steel-join-skewed-fillet-weld.txt");
        TSteelJoin item;
        makeSkewedFilletWeld(item);
        test::expectSameLines(report(item), fixtureLines("steel-join-skewed-fillet-weld.txt"));
    }
}

namespace {

// A connection with every input set, so that each kind the table picks writes its whole section.
TSteelJoin& anyJoin(TSteelJoin& item) {
    item.N = 100;
    item.lw = 200;
    item.t = 10;
    item.f = 160;
    item.f2 = 185;
    item.hf = 8;
    item.gamma = 45;
    item.rfy = 90;
    item.b = 1;
    item.s = 12;
    item.bfs = u("1.22");
    item.d = 20;
    item.de = 17.65;
    item.Num = 1;
    item.TotalThick = 10;
    item.fv = 140;
    item.fc = 305;
    item.fm = 170;
    item.CutF = 10;
    item.pullF = 10;
    return item;
}

} // namespace

TEST_F(EarlyReport, FormulaPicturesStandWhereTheFormulasStood) {
    TSteelBracket bracket;
    makeRebarSupport(bracket);
    EXPECT_EQ(pictures(bracket),
              QStringList({"1.1.01.jpg", "1.1.02.jpg", "1.1.03.jpg", "1.1.04.jpg", "1.1.05.jpg",
                           "1.1.06.jpg", "1.1.07.jpg", "1.1.08.jpg"}));

    struct MemberCase {
        int bearType;
        double mx, my;
        QStringList pictures;
    };
    const MemberCase members[] = {
        {kBearTension, 0, 0, {"0_1_1_1.JPG", "0_1_2_1.JPG", "0_1_2_2.JPG", "1_1_3_3.JPG"}},
        {kBearCompression, 0, 0, {"0_1_1_1.JPG", "0_1_2_1.JPG", "0_1_2_2.JPG", "1_1_3_1.JPG"}},
        {kBearBending, 60, 2, {"2_1_1_1.JPG", "2_1_2_1.JPG", "2_1_4_1.JPG", "2_1_5_1.JPG"}},
        {kBearBending, 2, 60, {"2_1_1_1.JPG", "2_1_2_1.JPG", "2_1_4_1_2.JPG", "2_1_5_1.JPG"}},
    };
    for (const MemberCase& c : members) {
        TSteelStable item;
        makeCompression(item);
        item.BearType = c.bearType;
        item.Mx = c.mx;
        item.My = c.my;
        item.Wnx = item.Wny = item.Wx = item.Wy = 400000;
        item.Rx = item.Ry = 1.05;
        item.s = 230000;
        item.I = 50170000;
        item.tw = 8;
        item.Fyb = 0.8;
        item.f1 = 215;
        item.fv1 = 125;
        QStringList expected;
        for (const QString& name : c.pictures) {
            expected.append(QStringLiteral("SteelStable/") + name);
        }
        EXPECT_EQ(pictures(item), expected) << c.bearType << " Mx=" << c.mx;
    }

    struct JoinCase {
        const char* what;
        void (*make)(TSteelJoin&);
        QStringList pictures;
    };
    const JoinCase joins[] = {
        {"square butt weld",
         [](TSteelJoin& i) {
             i.seamType = kSeamButt;
             i.FaceType = 0;
         },
         {"1_2_1_11.JPG"}},
        {"inclined butt weld",
         [](TSteelJoin& i) {
             i.seamType = kSeamButt;
             i.FaceType = 1;
         },
         {"1_2_1_1.JPG", "1_2_1_2.JPG"}},
        {"force perpendicular",
         [](TSteelJoin& i) {
             i.seamType = kSeamFillet;
             i.directionType = kForcePerpendicular;
         },
         {"2_2_1_1.JPG"}},
        {"force parallel",
         [](TSteelJoin& i) {
             i.seamType = kSeamPartialButt;
             i.directionType = kForceParallel;
         },
         {"2_2_1_2.JPG"}},
        {"force at an angle",
         [](TSteelJoin& i) {
             i.seamType = kSeamSkewedFillet;
             i.directionType = kForceAtAngle;
         },
         {"2_2_1_11.JPG", "2_2_1_21.JPG", "2_2_2_11.JPG"}},
        {"ordinary bolt",
         [](TSteelJoin& i) {
             i.connectType = kJoinFastened;
             i.componentType = kOrdinaryBolt;
         },
         {"11_2_1_1.JPG", "11_2_1_2.JPG", "11_2_2_1.JPG", "11_2_3_1.JPG", "11_2_3_2.JPG"}},
        {"rivet",
         [](TSteelJoin& i) {
             i.connectType = kJoinFastened;
             i.componentType = kRivet;
         },
         {"12_2_1_1.JPG", "12_2_1_2.JPG", "12_2_2_1.JPG", "12_2_3_1.JPG", "12_2_3_2.JPG"}},
        {"anchor bolt",
         [](TSteelJoin& i) {
             i.connectType = kJoinFastened;
             i.componentType = kAnchorBolt;
         },
         {"13_2_1_1.JPG", "13_2_1_2.JPG"}},
    };
    for (const JoinCase& c : joins) {
        TSteelJoin item;
        c.make(anyJoin(item));
        QStringList expected;
        for (const QString& name : c.pictures) {
            expected.append(QStringLiteral("SteelJoin/") + name);
        }
        EXPECT_EQ(pictures(item), expected) << c.what;
    }
}

// The texts of the butt and right-angle fillet welds that the fixture's skewed weld does not
// show.
TEST_F(EarlyReport, WeldTextsOfTheEarlierBuild) {
    TSteelJoin butt;
    anyJoin(butt).seamType = kSeamButt;
    const QStringList buttLines = report(butt);
    const qsizetype stress = buttLines.indexOf(u("3b|正应力 σ  = 100×10#3#/(200×10)=50 N/mm#2#；"));
    ASSERT_GE(stress, 0) << "two blanks before \"=\"";
    // One more empty body line before the verdict.
    EXPECT_EQ(buttLines.value(stress + 1), u("|"));
    EXPECT_EQ(buttLines.value(stress + 2),
              u("2b|正应力 σ=50 N/mm#2# ≤焊缝的强度设计值 185 N/mm#2#，满足条件！"));
    EXPECT_EQ(buttLines.value(stress + 3), u("|"));

    TSteelJoin fillet;
    anyJoin(fillet).seamType = kSeamFillet;
    const QStringList filletLines = report(fillet);
    EXPECT_TRUE(filletLines.contains(u("3b|直接焊缝。")));
    EXPECT_TRUE(filletLines.contains(
        u("3b|      h$e$ ──角焊缝的有效厚度，对直角角焊缝h$e$ = 0.7hf= 5.6 mm；")));
    EXPECT_TRUE(filletLines.contains(u("3b|      lw──对接焊缝或角焊缝的计算长度，取 lw=200 mm；")));
}

// A formula picture that cannot be read ends the report as any other missing report picture
// does: a last line in the fail style says why, so that the report cannot read as finished.
TEST_F(EarlyReport, AMissingFormulaPictureEndsTheReportSayingSo) {
    ASSERT_TRUE(QFile::remove(pictureFolder() + u("SteelStable/0_1_2_1.JPG")));
    TSteelStable member;
    makeCompression(member);
    EXPECT_THROW(member.WriteReport(&m_editor), Error);
    QStringList memberLines = lines();
    memberLines.removeLast(); // the empty paragraph the document keeps at its end
    EXPECT_TRUE(memberLines.last().startsWith(u("5b|计算中止，计算书不完整：")))
        << memberLines.last().toStdString();
    EXPECT_TRUE(memberLines.last().contains(u("SteelStable/0_1_2_1.JPG")));
    EXPECT_FALSE(FmJdt()->isVisible());

    // The rebar support ends its report the same way and, as it does for any failure, keeps the
    // error to itself.
    ASSERT_TRUE(QFile::remove(pictureFolder() + u("1.1.05.jpg")));
    TSteelBracket bracket;
    makeRebarSupport(bracket);
    bracket.WriteReport(&m_editor);
    QStringList bracketLines = lines();
    bracketLines.removeLast();
    EXPECT_TRUE(bracketLines.last().startsWith(u("5b|计算中止，计算书不完整：")));
    EXPECT_TRUE(bracketLines.last().contains(u("1.1.05.jpg")));
}
