#include "OfficeTools.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "XlsxRead.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Copies a staged host folder, without its stored defaults.
void copyHostFolder(const QString& from, const QTemporaryDir& to) {
    QDir source(from);
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString file = it.next();
        QString target = to.filePath(source.relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
        QFile::setPermissions(target, QFileInfo(file).permissions());
    }
    QFile::remove(to.filePath(QStringLiteral("tmp/update.ini")));
}

// A private copy of the host folder, so that nothing a test saves reaches the build's.
class Cli : public ::testing::Test {
protected:
    void SetUp() override { copyHostFolder(QStringLiteral(TARVIK_HOST_DIR), m_host); }

    Result run(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        return runIn(m_host, arguments, environment);
    }
    Result
    runIn(const QTemporaryDir& host, const QStringList& arguments,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_work.path());
        process.start(host.filePath(QStringLiteral("tarvik-cli")), arguments);
        process.waitForFinished(60000);
        return Result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      QString::fromUtf8(process.readAllStandardOutput()),
                      QString::fromUtf8(process.readAllStandardError())};
    }

    QString work(const char* name) const { return m_work.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_host;
    QTemporaryDir m_work;
};

} // namespace

TEST_F(Cli, ListsTheConfiguredTypes) {
    Result r = run({QStringLiteral("types")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("project\t1\tcreatable"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("钢筋支架\t101\t"))) << r.out.toStdString();
}

TEST_F(Cli, PrintsAndChangesParameters) {
    Result r = run({QStringLiteral("params"), QStringLiteral("project")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("caption=施工安全\nindex=-1\nP_index=-1\ntypeid=1\n"));

    r = run({QStringLiteral("params"), QStringLiteral("1"), QStringLiteral("--set"),
             QStringLiteral("caption=基础底板"), QStringLiteral("--set"),
             QStringLiteral("INDEX=7")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("caption=基础底板\nindex=7\nP_index=-1\ntypeid=1\n"));
}

TEST_F(Cli, BadCallsSayWhatToDo) {
    struct Case {
        QStringList arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("params"), QStringLiteral("铁塔")}, 2, "Unknown item type \"铁塔\""},
        {{QStringLiteral("params"), QStringLiteral("project"), QStringLiteral("--set"),
          QStringLiteral("span=3")},
         2,
         "The item has no parameter \"span\"; its parameters are: caption, index, P_index, typeid"},
        {{QStringLiteral("params"), QStringLiteral("project"), QStringLiteral("--set"),
          QStringLiteral("index=abc")},
         2,
         "The parameter \"index\" takes a whole number, not \"abc\""},
        {{QStringLiteral("params"), QStringLiteral("project"), QStringLiteral("--set"),
          QStringLiteral("index")},
         2,
         "A setting is written KEY=VALUE"},
        {{QStringLiteral("frobnicate")}, 2, "Unknown command \"frobnicate\""},
        {{QStringLiteral("report"), QStringLiteral("project")}, 2, "-o"},
        {{QStringLiteral("defaults"), QStringLiteral("show"), QStringLiteral("project")},
         2,
         "has no defaults"},
        {{QStringLiteral("screenshots")}, 2, "Missing the folder for the pictures"},
    };
    for (const Case& c : cases) {
        Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString() << "\n"
                                      << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

TEST_F(Cli, WritesReportsInEveryFormat) {
    for (const char* name : {"r.txt", "r.rtf", "r.pdf", "r.html", "r.odt"}) {
        Result r =
            run({QStringLiteral("report"), QStringLiteral("project"), QStringLiteral("--info"),
                 QStringLiteral(TARVIK_SAMPLE_INFO), QStringLiteral("-o"), work(name)});
        ASSERT_EQ(r.status, 0) << name << r.err.toStdString();
        EXPECT_GT(QFileInfo(work(name)).size(), 0) << name;
    }
    QString text = QString::fromUtf8(tarvik::test::readFile(work("r.txt")));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("施工安全计算书\n\n滨江花园3号楼工程； 工程建设地点:江宁区滨江路88号")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("工程说明：筏板基础厚度1.8m")));
}

TEST_F(Cli, AFailedReportLeavesNoFile) {
    tarvik::test::writeFile(work("blocker"), "x");
    Result r = run({QStringLiteral("report"), QStringLiteral("project"), QStringLiteral("-o"),
                    work("blocker/r.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot"))) << r.err.toStdString();

    r = run(
        {QStringLiteral("report"), QStringLiteral("project"), QStringLiteral("-o"), work("r.doc")});
    EXPECT_EQ(r.status, 2);
    r = run({QStringLiteral("report"), QStringLiteral("project"), QStringLiteral("--set"),
             QStringLiteral("typeid=x"), QStringLiteral("-o"), work("r.txt")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(QDir(m_work.path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
}

TEST_F(Cli, AProjectSurvivesFromOneRunToTheNext) {
    QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project,
                   QStringLiteral("--info"), QStringLiteral(TARVIK_SAMPLE_INFO)})
                  .status,
              0);
    Result r =
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("folder"),
             QStringLiteral("--caption"), QStringLiteral("地下室/底板"), QStringLiteral("--set"),
             QStringLiteral("P_index=12")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("project")})
            .status,
        0);
    // A project that exists is not replaced by accident.
    EXPECT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 1);

    r = run({QStringLiteral("project"), QStringLiteral("list"), project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(
        r.out,
        QStringLiteral(
            "1\tfolder\t2\t地下室/底板\t4 parameters\n2\tproject\t1\t施工安全\t4 parameters\n"));

    r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
             QStringLiteral("--all"), QStringLiteral("--format"), QStringLiteral("txt"),
             QStringLiteral("-o"), work("reports")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("[2/2] 施工安全")));
    QString first = QString::fromUtf8(tarvik::test::readFile(work("reports/1-地下室_底板.txt")));
    EXPECT_TRUE(first.startsWith(QStringLiteral("地下室/底板计算书\n\n滨江花园3号楼工程")))
        << first.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work("reports/2-施工安全.txt")));

    r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
             QStringLiteral("--item"), QStringLiteral("3"), QStringLiteral("-o"), work("x.txt")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--item 1 to 2"))) << r.err.toStdString();
}

TEST_F(Cli, ACorruptProjectIsLeftAlone) {
    const QByteArray corrupt =
        "{\"format\": \"tarvik-project\", \"version\": 1, \"items\": [{\"typeId\": 1, \"params\": "
        "[{\"name\": \"index\", \"kind\": \"integer\", \"value\": \"x\"}]}]}";
    const QByteArray broken = "{ not json";
    for (const QByteArray& bytes : {corrupt, broken}) {
        tarvik::test::writeFile(work("bad.json"), bytes);
        Result r = run({QStringLiteral("project"), QStringLiteral("add"), work("bad.json"),
                        QStringLiteral("project")});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be read"))) << r.err.toStdString();
        EXPECT_EQ(tarvik::test::readFile(work("bad.json")), bytes);
    }
}

TEST_F(Cli, ReportsASteelMember) {
    QStringList arguments{QStringLiteral("report"), QStringLiteral("钢结构强度稳定性")};
    for (const char* setting : {"BearType=1", "N=300", "An=2000", "A=2400", "num=6", "num1=3",
                                "f2=215", "L2=8000", "r2=100", "Rmd=150"}) {
        arguments << QStringLiteral("--set") << QString::fromUtf8(setting);
    }
    Result r = run(arguments + QStringList{QStringLiteral("-o"), work("s.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString text = QString::fromUtf8(tarvik::test::readFile(work("s.txt")));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "钢结构的强度和稳定性计算计算书\n\n一、构件受力类别：\n轴心受压构件。\n二、强度验算：\n")))
        << text.toStdString();
    // φ comes from the plug-in's database at λ = 80.
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("查表得   φ=0.687；\n            An──净截面面积,取An= 2000 mm2；\n"
                       "            f──钢材的抗压强度设计值，取 f= 215 N/mm2；\n"
                       "N/(φAn)=300×103/(0.687×2000)=218.341 N/mm2；\n"
                       "由于σ= 218.341 N/mm2 ＞\u3000承载力设计值f=215 N/mm2,故不满足要求！\n\n")))
        << text.toStdString();

    // A zero divisor ends the report with its red line: the file is written, the run fails and
    // names the input.
    r = run(arguments + QStringList{QStringLiteral("--set"), QStringLiteral("r2=0"),
                                    QStringLiteral("-o"), work("zero.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("r2 must not be zero"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("zero.txt is incomplete: 计算中止：")))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work("zero.txt")));
}

TEST_F(Cli, WritesTheRebarSupportReportWithItsPictures) {
    Result r = run({QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
                    work("r.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString text = QString::fromUtf8(tarvik::test::readFile(work("r.txt")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("钢筋支架计算书\n\n一、参数信息\n")))
        << text.toStdString();
    for (const char* line :
         {"二、支架横梁的计算", "支架横梁的最大挠度0.11mm小于min(1200/150,10)mm,满足要求!",
          "三、支架立柱的计算", "立杆的稳定性验算 σ≤[f],满足要求!"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("计算中止"))) << text.toStdString();

    // The three pictures travel in the document.
    r = run({QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
             work("r.rtf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(tarvik::test::readFile(work("r.rtf")).count("\\jpegblip"), 3);

    // The manager loads the stored defaults as it makes the item.
    r = run({QStringLiteral("defaults"), QStringLiteral("save"), QStringLiteral("钢筋支架"),
             QStringLiteral("--set"), QStringLiteral("l=1.8")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({QStringLiteral("params"), QStringLiteral("钢筋支架")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nl=1.8\n"))) << r.out.toStdString();
    // The captions were saved empty (the item never saw the form): the stored kind and model
    // are named as the form shows them.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nSteelType2s=I10\n"))) << r.out.toStdString();
}

// The project information given on the command line reaches the cover and the chapters,
// however long after the item was made the scheme asks for it.
TEST_F(Cli, WritesTheRebarSupportsScheme) {
    Result r = run({QStringLiteral("scheme"), QStringLiteral("钢筋支架"), QStringLiteral("--info"),
                    QStringLiteral(TARVIK_SAMPLE_INFO), QStringLiteral("-o"), work("s.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString text = tarvik::test::pdfText(work("s.pdf"));
    for (const char* expected :
         {"华东第一建筑工程有限公司", "钢筋支架专项施工方案", "钢筋工程施工专项方案",
          "安全文明施工", "钢筋支架计算书", "立杆的稳定性验算"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_GE(text.count(QStringLiteral("滨江花园")), 3) << text.toStdString();

    r = run({QStringLiteral("scheme"), QStringLiteral("格构柱计算"), QStringLiteral("-o"),
             work("x.rtf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Only a rebar support has a construction scheme")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work("x.rtf")));
}

TEST_F(Cli, ReportsALatticeColumn) {
    QStringList arguments{QStringLiteral("report"), QStringLiteral("格构柱计算")};
    for (const char* setting : {"ctstr=[20a", "n=700", "lox=6", "loy=6", "b=24", "A1=6.972"}) {
        arguments << QStringLiteral("--set") << QString::fromUtf8(setting);
    }
    Result r = run(arguments + QStringList{QStringLiteral("-o"), work("l.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString text = QString::fromUtf8(tarvik::test::readFile(work("l.txt")));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "施工安全计算书\n\n格构柱肢体采用双肢柱，格构柱的计算长度lox= 6 m，loy= 6 m。\n")))
        << text.toStdString();
    // The channel's values come from the plug-in's database.
    EXPECT_TRUE(text.contains(QStringLiteral("\n型钢采用双肢 [20a，A=57.66 cm2, iy=7.86 cm；\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "σ=700×103/（0.802×57.66 ×102）= 151.373 N/mm ；\n"
        "格构柱x轴稳定性验算σ= 151.373 N/mm≤钢材抗压强度设计值 215 N/mm，满足要求；\n\n")))
        << text.toStdString();

    // The section picture travels in the document.
    r = run(arguments + QStringList{QStringLiteral("-o"), work("l.rtf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(tarvik::test::readFile(work("l.rtf")).count("\\jpegblip"), 1);

    // A channel the tables do not hold: the report is written and ends saying so, and the run
    // fails naming the reason.
    r = run(arguments + QStringList{QStringLiteral("--set"), QStringLiteral("ctstr=[99"),
                                    QStringLiteral("-o"), work("missing.txt")});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QString reason =
        QStringLiteral("型钢数据库中没有槽钢“[99”的截面数据，格构柱的整体稳定性无法验算，"
                       "本计算书未完成，不能作为验算依据！");
    EXPECT_EQ(r.err, QStringLiteral("tarvik: the report %1 is incomplete: %2\n")
                         .arg(work("missing.txt"), reason));
    text = QString::fromUtf8(tarvik::test::readFile(work("missing.txt")));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("（1）y轴的整体稳定验算\n") + reason + QStringLiteral("\n\n")))
        << text.toStdString();
}

TEST_F(Cli, ReportsASteelConnection) {
    QStringList arguments{QStringLiteral("report"), QStringLiteral("钢结构连接")};
    for (const char* setting :
         {"connectType=1", "componentType=0", "componentTypes=普通螺栓", "d=20", "de=17.65",
          "Num=1", "TotalThick=10", "fv=140", "fc=305", "fm=170", "CutF=30", "pullF=20"}) {
        arguments << QStringLiteral("--set") << QString::fromUtf8(setting);
    }
    Result r = run(arguments + QStringList{QStringLiteral("-o"), work("j.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString text = QString::fromUtf8(tarvik::test::readFile(work("j.txt")));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "钢结构连接计算计算书\n\n一、连接件类别：\n普通螺栓。\n二、普通螺栓连接计算：\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "= 0.835 ≤ 1；\nNv = 30000 N ≤ Ncb = 61000 N；\n所以，普通螺栓承载力验算满足要求！\n\n")))
        << text.toStdString();

    // A zero divisor ends the report with its red line: the file is written, the run fails and
    // names the input.
    r = run(arguments + QStringList{QStringLiteral("--set"), QStringLiteral("Num=0"),
                                    QStringLiteral("-o"), work("zero.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Num must not be zero"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("zero.txt is incomplete: 计算中止：")))
        << r.err.toStdString();
    text = QString::fromUtf8(tarvik::test::readFile(work("zero.txt")));
    EXPECT_FALSE(text.contains(QStringLiteral("满足要求"))) << text.toStdString();
}

// No command opens a window, so none needs a display: an unreachable one, or the X platform
// asked for with no display at all, must not end the program.
TEST_F(Cli, DrawsEveryWindowIntoAPictureNamedAfterIt) {
    Result r = run({QStringLiteral("screenshots"), QStringLiteral("shots")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("17 windows drawn into %1\n").arg(work("shots")));
    // The picture window shows the lattice column's sketch from the host folder, with a frame.
    QImage picture(work("shots/Tform_picture01.png"));
    QImage sketch(m_host.filePath(QStringLiteral("tarvik/Bmp/Lattice/双肢柱（缀条）.JPG")));
    ASSERT_FALSE(sketch.isNull());
    EXPECT_EQ(picture.width(), sketch.width() + 2);
    EXPECT_EQ(QImage(work("shots/TFmJdt.png")).size(), QSize(341, 29));
    // The preview with a rebar support's report, its menus and tool bar.
    QImage preview(work("shots/Tfm_outputfile.png"));
    EXPECT_GE(preview.width(), 1024);
    EXPECT_GE(preview.height(), 720);
    // The rebar support form, once with rolled sections and once with tubes, at its client size
    // and a frame.
    for (const char* form : {"shots/TFm_SteelBracket.png", "shots/TFm_SteelBracket_tubes.png"}) {
        QImage image(work(form));
        EXPECT_GE(image.width(), 634) << form;
        EXPECT_GE(image.height(), 519) << form;
    }

    tarvik::test::writeFile(work("taken"), "x");
    r = run({QStringLiteral("screenshots"), QStringLiteral("taken")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be made"))) << r.err.toStdString();
}

TEST_F(Cli, NeedsNoDisplay) {
    struct Case {
        const char* what;
        const char* unset;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"unreachable display", "QT_QPA_PLATFORM", "DISPLAY", ":4711"},
        {"xcb without a display", "DISPLAY", "QT_QPA_PLATFORM", "xcb"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QString::fromLatin1(c.unset));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        Result r = run({QStringLiteral("params"), QStringLiteral("1")}, environment);
        EXPECT_EQ(r.status, 0) << c.what << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("caption=施工安全\nindex=-1\nP_index=-1\ntypeid=1\n"))
            << c.what;
    }
}

// Without a display preview and the edits say so and fail as a wrong call does, rather than
// ending the program or waiting for a window nobody sees.
TEST_F(Cli, WindowsWithoutADisplaySaySo) {
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), work("site.json")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("add"), work("site.json"),
                   QStringLiteral("钢筋支架")})
                  .status,
              0);
    const QByteArray project = tarvik::test::readFile(work("site.json"));
    const QStringList commands[] = {
        {QStringLiteral("preview"), QStringLiteral("钢筋支架")},
        {QStringLiteral("edit"), QStringLiteral("钢筋支架")},
        {QStringLiteral("project"), QStringLiteral("edit"), work("site.json"), QStringLiteral("1")},
    };
    struct Case {
        const char* what;
        const char* name; // set to value; null: nothing set
        const char* value;
    };
    const Case cases[] = {
        {"no display", nullptr, nullptr},
        {"unreachable display", "DISPLAY", ":4711"},
        {"xcb without a display", "QT_QPA_PLATFORM", "xcb"},
        {"offscreen", "QT_QPA_PLATFORM", "offscreen"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        if (c.name) {
            environment.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        }
        for (const QStringList& command : commands) {
            Result r = run(command, environment);
            std::string what = c.what + (" " + command.join(u' ').toStdString());
            EXPECT_EQ(r.status, 2) << what << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("needs a display")))
                << what << r.err.toStdString();
        }
    }
    EXPECT_EQ(tarvik::test::readFile(work("site.json")), project);
}

TEST_F(Cli, AnIncompleteReportIsWrittenAndTheRunFails) {
    // Without its pictures the rebar support's report stops with a red line.
    ASSERT_TRUE(QDir(m_host.filePath(QStringLiteral("tarvik/Bmp"))).removeRecursively());
    Result r = run({QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
                    work("b.txt")});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    QString text = QString::fromUtf8(tarvik::test::readFile(work("b.txt")));
    QStringList paragraphs = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(paragraphs.isEmpty());
    EXPECT_TRUE(paragraphs.last().startsWith(QStringLiteral("计算中止"))) << text.toStdString();
    EXPECT_TRUE(r.err.endsWith(QStringLiteral("tarvik: the report %1 is incomplete: %2\n")
                                   .arg(work("b.txt"), paragraphs.last())))
        << r.err.toStdString();

    // In a batch the other reports are still written, and the run fails at the end.
    QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 0);
    ASSERT_EQ(
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("钢筋支架"),
             QStringLiteral("--caption"), QStringLiteral("support")})
            .status,
        0);
    ASSERT_EQ(
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("project")})
            .status,
        0);
    r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
             QStringLiteral("--all"), QStringLiteral("--format"), QStringLiteral("txt"),
             QStringLiteral("-o"), work("reports")});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("1-support.txt is incomplete: 计算中止")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(QStringLiteral("tarvik: 1 of 2 reports are incomplete\n")))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work("reports/1-support.txt")));
    EXPECT_TRUE(QFileInfo::exists(work("reports/2-施工安全.txt")));
}

// A batch reuses the report of items stored alike and converts on several threads; each file
// must still be the report of its own item, as one report at a time writes it.
TEST_F(Cli, EveryReportOfABatchIsItsOwnItemsReport) {
    const QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 0);
    const QList<QStringList> additions = {
        {QStringLiteral("钢筋支架"), QStringLiteral("钢结构连接"), QStringLiteral("--count"),
         QStringLiteral("2")},
        // alike but for the caption, then for one number
        {QStringLiteral("钢筋支架"), QStringLiteral("--caption"), QStringLiteral("另一支架")},
        {QStringLiteral("钢筋支架"), QStringLiteral("--set"), QStringLiteral("H=2.5")},
        {QStringLiteral("钢筋支架"), QStringLiteral("project")},
    };
    for (const QStringList& addition : additions) {
        Result r =
            run(QStringList{QStringLiteral("project"), QStringLiteral("add"), project} + addition);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    constexpr int kItems = 8;
    for (const QString& format : {QStringLiteral("rtf"), QStringLiteral("pdf")}) {
        SCOPED_TRACE(format.toStdString());
        const QString folder = m_work.filePath(format);
        Result r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
                        QStringLiteral("--all"), QStringLiteral("--format"), format,
                        QStringLiteral("-o"), folder});
        // Without stored defaults a steel connection stops short; each of the two says so.
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(names.size(), kItems) << names.join(' ').toStdString();
        for (int item : {3, 4}) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("%1 is incomplete: 计算中止")
                                           .arg(QDir(folder).filePath(names[item - 1]))))
                << r.err.toStdString();
        }
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("tarvik: 2 of 8 reports are incomplete\n")))
            << r.err.toStdString();
        QSet<QString> texts;
        for (int item = 1; item <= kItems; ++item) {
            const QString single = m_work.filePath(QStringLiteral("single.") + format);
            r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
                     QStringLiteral("--item"), QString::number(item), QStringLiteral("-o"),
                     single});
            EXPECT_EQ(r.status, item == 3 || item == 4 ? 1 : 0) << r.err.toStdString();
            const QString batched = QDir(folder).filePath(names[item - 1]);
            if (format == QLatin1String("rtf")) {
                EXPECT_EQ(tarvik::test::readFile(batched), tarvik::test::readFile(single))
                    << names[item - 1].toStdString();
            } else {
                // A PDF records when it was made; its text is what must agree.
                const QString text = tarvik::test::pdfText(batched);
                EXPECT_EQ(text, tarvik::test::pdfText(single)) << names[item - 1].toStdString();
                texts.insert(text);
            }
        }
        if (format == QLatin1String("pdf")) {
            // Items 1, 2 and 7 are stored alike, and so are 3 and 4.
            EXPECT_EQ(texts.size(), 5);
        }
    }
}

TEST_F(Cli, LongCaptionsAreCutInReportFileNames) {
    // Long enough for "File name too long", and past 32,767 characters.
    const QString captions[] = {QString(300, QLatin1Char('x')), QString(300, QChar(0x94A2)),
                                QString(33000, QLatin1Char('x')), QString(300, QLatin1Char('x')),
                                // the cut falls right after a character
                                QStringLiteral("ab") + QString(300, QChar(0x94A2))};
    QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 0);
    for (const QString& caption : captions) {
        Result r = run({QStringLiteral("project"), QStringLiteral("add"), project,
                        QStringLiteral("folder"), QStringLiteral("--caption"), caption});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    Result r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
                    QStringLiteral("--all"), QStringLiteral("--format"), QStringLiteral("txt"),
                    QStringLiteral("-o"), work("reports")});
    ASSERT_EQ(r.status, 0) << r.err.left(2000).toStdString();
    QStringList names = QDir(work("reports")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 5) << names.join(' ').toStdString();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        EXPECT_TRUE(name.startsWith(QStringLiteral("%1-").arg(i + 1))) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(".txt"))) << name.toStdString();
        EXPECT_LE(name.toUtf8().size(), 200) << name.toStdString();
        EXPECT_GE(name.toUtf8().size(), 190) << name.toStdString();
        // The caption is cut, not changed: whole characters from its start.
        QString kept = name.mid(2, name.size() - 6);
        EXPECT_TRUE(captions[i].startsWith(kept)) << name.toStdString();
        QString text = QString::fromUtf8(tarvik::test::readFile(work("reports/") + name));
        EXPECT_TRUE(text.startsWith(captions[i] + QStringLiteral("计算书\n")))
            << name.toStdString();
    }
}

TEST_F(Cli, ParallelAddsToOneProjectKeepEveryItem) {
    QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 0);
    constexpr int kRuns = 20;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < kRuns; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(m_work.path());
        process->start(m_host.filePath(QStringLiteral("tarvik-cli")),
                       {QStringLiteral("project"), QStringLiteral("add"), project,
                        QStringLiteral("folder"), QStringLiteral("--caption"),
                        QStringLiteral("item %1").arg(i)});
        processes.push_back(std::move(process));
    }
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    Result r = run({QStringLiteral("project"), QStringLiteral("list"), project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), kRuns) << r.out.toStdString();
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_TRUE(r.out.contains(QStringLiteral("\titem %1\t").arg(i))) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral(".lock")));
}

TEST_F(Cli, AProjectAnotherProgramIsChangingIsLeftAlone) {
    QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 0);
    QByteArray before = tarvik::test::readFile(project);
    QLockFile lock(project + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.tryLock(0));
    Result r =
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("folder")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              QStringLiteral("tarvik: Cannot change the project %1: another program is changing it "
                             "(it holds %1.lock); try again when it is done\n")
                  .arg(project));
    EXPECT_EQ(tarvik::test::readFile(project), before);
}

TEST_F(Cli, RefusesToWriteOverWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo(work("pipe.txt").toLocal8Bit().constData(), 0600), 0);
    Result r = run({QStringLiteral("report"), QStringLiteral("project"), QStringLiteral("-o"),
                    work("pipe.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        QStringLiteral("tarvik: Cannot save %1: it is not a regular file\n").arg(work("pipe.txt")));
    EXPECT_FALSE(QFileInfo(work("pipe.txt")).isFile());
}

TEST_F(Cli, EveryItemsPdfIsSetInSerifFacesAndNamedByItsReport) {
    struct Case {
        const char* type;
        const char* title;   // the report's first line
        const char* subject; // the item's caption
    };
    const Case cases[] = {
        {"钢筋支架", "钢筋支架计算书", "钢筋支架"},
        {"钢结构强度稳定性", "钢结构的强度和稳定性计算计算书", "钢结构的强度和稳定性计算"},
        {"钢结构连接", "钢结构连接计算计算书", "钢结构连接计算"},
        {"格构柱计算", "施工安全计算书", "施工安全"},
    };
    // With the shipped defaults, as the main job writes them.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_HOST_DIR "/tmp/update.ini"),
                            m_host.filePath(QStringLiteral("tmp/update.ini"))));
    Result types = run({QStringLiteral("types"), QStringLiteral("--creatable")});
    ASSERT_EQ(types.status, 0) << types.err.toStdString();
    QStringList calculating;
    for (const QString& line : types.out.split('\n', Qt::SkipEmptyParts)) {
        QString name = line.section('\t', 0, 0);
        if (name != QLatin1String("project") && name != QLatin1String("folder") &&
            name != QLatin1String("recycle-bin")) {
            calculating << name;
        }
    }
    ASSERT_EQ(calculating.size(), std::size(cases)) << types.out.toStdString();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(calculating.contains(QString::fromUtf8(c.type)));
        QString pdf = work("report.pdf");
        Result r =
            run({QStringLiteral("report"), QString::fromUtf8(c.type), QStringLiteral("--info"),
                 QStringLiteral(TARVIK_SAMPLE_INFO), QStringLiteral("-o"), pdf});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();

        QMap<QString, QString> info = tarvik::test::pdfInfo(pdf);
        EXPECT_EQ(info.value(QStringLiteral("Title")).toStdString(), c.title);
        EXPECT_EQ(info.value(QStringLiteral("Subject")).toStdString(), c.subject);
        EXPECT_EQ(info.value(QStringLiteral("Creator")).toStdString(), "Tarvik 3.5.0.12");
        EXPECT_EQ(info.value(QStringLiteral("errors")).toStdString(), "");
        EXPECT_TRUE(
            tarvik::test::pdfText(pdf).startsWith(QString::fromUtf8(c.title) + QLatin1Char('\n')));

        // Chinese in the Song face, its titles in the face's own bold, Latin in the
        // Times-compatible face; every face embedded and none of them sans-serif.
        QStringList faces;
        for (const tarvik::test::PdfFont& font : tarvik::test::pdfFonts(pdf)) {
            faces << font.name;
            EXPECT_TRUE(font.embedded) << font.name.toStdString();
        }
        for (const char* face :
             {"NotoSerifCJKsc-Regular", "NotoSerifCJKsc-Bold", "LiberationSerif"}) {
            EXPECT_TRUE(faces.contains(QString::fromUtf8(face)))
                << face << " " << faces.join(' ').toStdString();
        }
        faces.removeAll(QStringLiteral("LiberationSerif-Bold"));
        EXPECT_EQ(faces.size(), 3) << faces.join(' ').toStdString();
    }
}

// The words of a PDF row by row, each row left to right.
static QStringList wordsOfPdf(const QString& path) {
    return tarvik::test::pdfText(path, {QStringLiteral("-layout")})
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// LibreOffice's reading of a written office file as PDF words; empty when it is not installed.
static QStringList wordsAsLibreOfficeReadsThem(const QString& file, const QString& work) {
    if (tarvik::test::sofficeProgram().isEmpty()) {
        return {};
    }
    const QByteArray pdf = tarvik::test::convertWithLibreOffice(
        tarvik::test::sofficeProgram(), file, QStringLiteral("pdf"), QStringLiteral("pdf"), work);
    return pdf.isEmpty() ? QStringList{}
                         : wordsOfPdf(work + QStringLiteral("/out-pdf/") +
                                      QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
}

// Whether the words hold the expected ones in this order (others may come between).
static bool inOrder(const QStringList& words, const QStringList& expected) {
    qsizetype at = 0;
    for (const QString& word : expected) {
        at = words.indexOf(word, at);
        if (at < 0) {
            return false;
        }
        ++at;
    }
    return true;
}

TEST_F(Cli, WritesAParameterSheetThatLibreOfficeOpens) {
    Result r = run({QStringLiteral("sheet"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
                    work("sheet.xlsx")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, work("sheet.xlsx") + u'\n');
    // The beam's section and model are captions only the form writes into the item.
    const tarvik::test::XlsxBook book = tarvik::test::readXlsx(work("sheet.xlsx"));
    ASSERT_FALSE(book.sheets.empty());
    const tarvik::test::XlsxSheet& sheet = book.sheets.front();
    EXPECT_EQ(sheet.cell(QStringLiteral("C6")).text, QStringLiteral("横梁截面特征"));
    EXPECT_EQ(sheet.cell(QStringLiteral("D6")).text, QStringLiteral("工字钢"));
    EXPECT_EQ(sheet.cell(QStringLiteral("A7")).text, QStringLiteral("工字钢型号"));
    EXPECT_EQ(sheet.cell(QStringLiteral("B7")).text, QStringLiteral("I10"));
    const QStringList words = wordsAsLibreOfficeReadsThem(work("sheet.xlsx"), work("lo"));
    if (!words.isEmpty()) {
        EXPECT_TRUE(
            inOrder(words, {QStringLiteral("钢筋支架参数表"), QStringLiteral("一、基本参数"),
                            QStringLiteral("施工人员荷载(kN/m2)"), QStringLiteral("1")}))
            << words.join(u' ').toStdString();
    }

    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("sheet"), QStringLiteral("钢筋支架")},
         "Say where the parameter sheet goes"},
        {{QStringLiteral("sheet"), QStringLiteral("钢筋支架"), QStringLiteral("-o"), work("s.csv")},
         "The parameter sheet is written as .xlsx"},
        {{QStringLiteral("approval"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
          work("a.docx")},
         "The approval form is written as .rtf, .pdf, .odt"},
        {{QStringLiteral("sheet"), QStringLiteral("--project"), work("none.json"),
          QStringLiteral("-o"), work("s.xlsx")},
         "none.json"},
    };
    for (const Case& c : cases) {
        Result bad = run(c.arguments);
        EXPECT_NE(bad.status, 0) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.message))) << bad.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(work("s.xlsx")));
}

TEST_F(Cli, WritesTheApprovalFormOfAProjectItem) {
    QString project = work("site.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project,
                   QStringLiteral("--info"), QStringLiteral(TARVIK_SAMPLE_INFO)})
                  .status,
              0);
    ASSERT_EQ(
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("钢筋支架"),
             QStringLiteral("--caption"), QStringLiteral("底板支架")})
            .status,
        0);
    for (const char* name : {"form.rtf", "form.pdf", "form.odt"}) {
        Result r =
            run({QStringLiteral("approval"), QStringLiteral("--project"), project,
                 QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("-o"), work(name)});
        ASSERT_EQ(r.status, 0) << name << r.err.toStdString();
        EXPECT_GT(QFileInfo(work(name)).size(), 0) << name;
    }
    const QStringList cells = {QStringLiteral("底板支架计算报审表"),
                               QStringLiteral("工程名称"),
                               QStringLiteral("部位"),
                               QStringLiteral("底板支架"),
                               QStringLiteral("计算参数"),
                               QStringLiteral("简图"),
                               QStringLiteral("材料"),
                               QStringLiteral("验算项目及结论"),
                               QStringLiteral("序号"),
                               QStringLiteral("验算内容"),
                               QStringLiteral("结论"),
                               QStringLiteral("编制：")};
    const QStringList ours = wordsOfPdf(work("form.pdf"));
    EXPECT_TRUE(inOrder(ours, cells)) << ours.join(u' ').toStdString();
    const QStringList theirs = wordsAsLibreOfficeReadsThem(work("form.rtf"), work("lo"));
    if (!theirs.isEmpty()) {
        EXPECT_TRUE(inOrder(theirs, cells)) << theirs.join(u' ').toStdString();
    }
}

TEST_F(Cli, ProjectAddMakesSeveralItemsInOneCallAndKeepsOneItemALine) {
    QString project = work("many.json");
    ASSERT_EQ(run({QStringLiteral("project"), QStringLiteral("new"), project}).status, 0);
    Result r =
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("folder"),
             QStringLiteral("project"), QStringLiteral("--count"), QStringLiteral("2")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("Added item 4 (施工安全) to ") + project +
                               QLatin1Char('\n')));
    // The next add leaves the items there as they are and numbers on from them.
    r = run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("folder"),
             QStringLiteral("--caption"), QStringLiteral("五")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Added item 5 (五) to ") + project + QLatin1Char('\n'));
    r = run({QStringLiteral("project"), QStringLiteral("list"), project});
    EXPECT_EQ(r.out,
              QStringLiteral(
                  "1\tfolder\t2\t施工安全\t4 parameters\n2\tfolder\t2\t施工安全\t4 parameters\n"
                  "3\tproject\t1\t施工安全\t4 parameters\n4\tproject\t1\t施工安全\t4 parameters\n"
                  "5\tfolder\t2\t五\t4 parameters\n"));
    // Plain JSON that any reader takes, an item a line.
    QByteArray bytes = tarvik::test::readFile(project);
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(document.object().value(QStringLiteral("items")).toArray().size(), 5);
    EXPECT_EQ(bytes.count("\"typeId\""), 5);
    EXPECT_EQ(bytes.count('\n'), 8); // head, items mark, five items, end

    EXPECT_EQ(run({QStringLiteral("project"), QStringLiteral("add"), project,
                   QStringLiteral("folder"), QStringLiteral("--count"), QStringLiteral("0")})
                  .status,
              2);
}

TEST_F(Cli, ProjectAddTakesAProjectInTheEarlierIndentedLayout) {
    QString project = work("old.json");
    QJsonObject item{{QStringLiteral("typeId"), 2},
                     {QStringLiteral("modified"), false},
                     {QStringLiteral("deleted"), false},
                     {QStringLiteral("isScheme"), false},
                     {QStringLiteral("prjName"), QString()},
                     {QStringLiteral("params"),
                      QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("caption")},
                                             {QStringLiteral("kind"), QStringLiteral("text")},
                                             {QStringLiteral("value"), QStringLiteral("旧")}}}}};
    QJsonObject root{{QStringLiteral("format"), QStringLiteral("tarvik-project")},
                     {QStringLiteral("version"), 1},
                     {QStringLiteral("items"), QJsonArray{item}}};
    tarvik::test::writeFile(project, QJsonDocument(root).toJson(QJsonDocument::Indented));
    Result r =
        run({QStringLiteral("project"), QStringLiteral("add"), project, QStringLiteral("project")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Added item 2 (施工安全) to ") + project + QLatin1Char('\n'));
    r = run({QStringLiteral("project"), QStringLiteral("list"), project});
    EXPECT_EQ(
        r.out,
        QStringLiteral("1\tfolder\t2\t旧\t1 parameters\n2\tproject\t1\t施工安全\t4 parameters\n"));
}

TEST_F(Cli, LoadsThePlugInItIsGivenAndSaysWhenItCannot) {
    const QString host = QFileInfo(m_host.path()).canonicalFilePath();
    tarvik::test::writeFile(work("text.so"), "not a library");
    ASSERT_TRUE(QFile::link(m_host.filePath(QStringLiteral("libtarvik.so")), work("linked.so")));
    struct Case {
        QStringList arguments;
        int status;
        QString error; // the start of standard error
    };
    const Case cases[] = {
        // A name alone is looked up beside the program, before or after the command.
        {{QStringLiteral("--library"), QStringLiteral("nothere.so"), QStringLiteral("types")},
         1,
         QStringLiteral("tarvik: Cannot load the plug-in %1/nothere.so: there is no such file\n")
             .arg(host)},
        {{QStringLiteral("types"), QStringLiteral("--library"), work("missing.so")},
         1,
         QStringLiteral("tarvik: Cannot load the plug-in %1: there is no such file\n")
             .arg(work("missing.so"))},
        {{QStringLiteral("--library"), work("text.so"), QStringLiteral("types")},
         1,
         QStringLiteral("tarvik: Cannot load the plug-in %1: ").arg(work("text.so"))},
        {{QStringLiteral("--library"), QStringLiteral("libtarvik.so"), QStringLiteral("types")},
         0,
         QString()},
        {{QStringLiteral("--library"), work("linked.so"), QStringLiteral("params"),
          QStringLiteral("project")},
         0,
         QString()},
        {{QStringLiteral("types"), QStringLiteral("--library")},
         2,
         QStringLiteral("tarvik: --library needs a value\n")},
    };
    for (const Case& c : cases) {
        Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString() << "\n"
                                      << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.error)) << r.err.toStdString();
    }
}

TEST_F(Cli, ListsTheProjectTreeAndNumbersItsItemsInTreeOrder) {
    auto item = [](const char* caption, const char* more = "") {
        return QByteArray(R"({"typeId":1,)") + more +
               R"("params":[{"name":"caption","kind":"text","value":")" + caption + R"("}]})";
    };
    const QByteArray tree = R"({"format":"tarvik-project","version":2,)"
                            "\n\"recycleBin\":[\n" +
                            item("旧", R"("from":1,)") + "\n],\n\"items\":[\n" + item("总说明") +
                            ",\n" + R"({"folder":1,"name":"地下室"})" + ",\n" +
                            item("底板", R"("parent":1,)") + ",\n" +
                            R"({"folder":2,"name":"后浇带","parent":1})" + ",\n" +
                            item("带内", R"("parent":2,)") + ",\n" + item("末") + "\n]}\n";
    QString project = work("tree.json");
    tarvik::test::writeFile(project, tree);
    Result r = run({QStringLiteral("project"), QStringLiteral("add"), project,
                    QStringLiteral("project"), QStringLiteral("--caption"), QStringLiteral("新")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Added item 5 (新) to ") + project + QLatin1Char('\n'));

    r = run({QStringLiteral("project"), QStringLiteral("list"), project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "1\tproject\t1\t总说明\t1 parameters\n"
                                   "[地下室]\n"
                                   "  2\tproject\t1\t底板\t1 parameters\n"
                                   "  [后浇带]\n"
                                   "    3\tproject\t1\t带内\t1 parameters\n"
                                   "4\tproject\t1\t末\t1 parameters\n"
                                   "5\tproject\t1\t新\t4 parameters\n"
                                   "[recycle bin]\n"
                                   "  -\tproject\t1\t旧\t1 parameters\n");

    // The other commands take the same numbers, and the recycle bin's items are not reported.
    r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
             QStringLiteral("--item"), QStringLiteral("3"), QStringLiteral("-o"), work("3.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(tarvik::test::readFile(work("3.txt")))
                    .startsWith(QStringLiteral("带内计算书")));
    r = run({QStringLiteral("report"), QStringLiteral("--project"), project,
             QStringLiteral("--all"), QStringLiteral("--format"), QStringLiteral("txt"),
             QStringLiteral("-o"), work("all")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(work("all")).entryList(QDir::Files),
              (QStringList{QStringLiteral("1-总说明.txt"), QStringLiteral("2-底板.txt"),
                           QStringLiteral("3-带内.txt"), QStringLiteral("4-末.txt"),
                           QStringLiteral("5-新.txt")}));
}

// The earlier build's host folder beside the main build's: the same command-line host loads
// either library, and a project one build saved reports in the other.
class CliBothBuilds : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        copyHostFolder(QStringLiteral(TARVIK_HOST_EARLY_DIR), m_earlyHost);
    }
    Result runEarly(QStringList arguments) {
        arguments.prepend(QStringLiteral("libtarvikearly.so"));
        arguments.prepend(QStringLiteral("--library"));
        return runIn(m_earlyHost, arguments);
    }
    QTemporaryDir m_earlyHost;
};

TEST_F(CliBothBuilds, TheEarlierLibraryWritesItsRebarSupportReport) {
    Result r = runEarly({QStringLiteral("types"), QStringLiteral("--creatable")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("格构柱计算"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("钢结构连接"))) << r.out.toStdString();

    r = runEarly({QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("--info"),
                  QStringLiteral(TARVIK_SAMPLE_INFO), QStringLiteral("-o"), work("early.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString text = QString::fromUtf8(tarvik::test::readFile(work("early.txt")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("钢筋支架计算书\n"))) << text.toStdString();
    // The host wrote the project information into the report itself.
    EXPECT_TRUE(text.contains(QStringLiteral("工程名称：滨江花园3号楼"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("一、参数信息"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("计算中止"))) << text.toStdString();

    r = runEarly({QStringLiteral("report"), QStringLiteral("钢筋支架"), QStringLiteral("-o"),
                  work("early.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(tarvik::test::readFile(work("early.pdf")).startsWith("%PDF"));
}

TEST_F(CliBothBuilds, AProjectSavedByOneBuildReportsInTheOther) {
    struct Direction {
        bool mainWrites;
        const char* project;
    };
    for (const Direction& d : {Direction{true, "main.json"}, Direction{false, "early.json"}}) {
        auto writer = [&](const QStringList& arguments) {
            return d.mainWrites ? run(arguments) : runEarly(arguments);
        };
        auto reader = [&](const QStringList& arguments) {
            return d.mainWrites ? runEarly(arguments) : run(arguments);
        };
        const QString project = work(d.project);
        Result r = writer({QStringLiteral("project"), QStringLiteral("new"), project});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        r = writer({QStringLiteral("project"), QStringLiteral("add"), project,
                    QStringLiteral("钢筋支架"), QStringLiteral("--set"), QStringLiteral("l=1.8")});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QString report = work(d.mainWrites ? "from-main.txt" : "from-early.txt");
        r = reader({QStringLiteral("report"), QStringLiteral("--project"), project,
                    QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("-o"), report});
        ASSERT_EQ(r.status, 0) << d.project << " " << r.err.toStdString();
        const QString text = QString::fromUtf8(tarvik::test::readFile(report));
        // The stored span of 1.8 m, not the default 1.2 m, sets the deflection limit.
        EXPECT_TRUE(text.contains(QStringLiteral("1800"))) << d.project << "\n"
                                                           << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("计算中止"))) << text.toStdString();
    }
}
