#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <filesystem>

#include "../chinese_texts.h"
#include "../message_box_watch.h"
#include "firmware/ui/fw_update_window.h"
#include "firmware/ui/notice_window.h"
#include "firmware/ui/password_dialog.h"
#include "image_builder.h"
#include "link/catalogue.h"
#include "platform/translation.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/text.h"
#include "sim/boot_loader.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::firmware::testing {
namespace {

struct Sink final : platform::MessageSink {
    void Show(QWidget*, std::string_view text) override { Texts.emplace_back(text); }
    bool Confirm(QWidget*, std::string_view question) override {
        Questions.emplace_back(question);
        return Answer;
    }
    std::vector<std::string> Texts, Questions;
    bool Answer = false;
};

struct WindowRig {
    // `real`: the window's messages come up as the program's own message boxes.
    explicit WindowRig(bool real = false) : realBoxes(real) {
        state.LinkSettings = {};
        state.LinkSettings.ComNumber = 1;
        state.LinkSettings.Baud = 9600;
        state.LinkSettings.DataBits = 7;
        state.LinkSettings.StopBits = 1;
        state.LinkSettings.ParityCode = 1;
        sim::Attach(port, line);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvex-fwwin-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
        window.ChooseFile = [this](std::string_view filter) {
            Filters.emplace_back(filter);
            return Chosen;
        };
        window.AskPassword = [] { return 0; };
        window.RunNotice = [this](NoticeKind k) { Notices.push_back(k); };
        window.show();
    }
    ~WindowRig() {
        window.done(0);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Open(const ImageBuilder& image, const std::string& name = "image.kvc") {
        Chosen = folder + "/" + name;
        image.WriteTo(Chosen);
        Click("OpenBt");
    }
    template <class T>
    T* Find(const char* name) {
        return window.findChild<T*>(name);
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    QString Text(const char* name) { return Find<QLabel>(name)->text(); }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::Port1Router router{state, port};
    shell::WindowTimer timer1{clock};
    bool realBoxes;
    Sink messages;
    platform::QtMessageSink qtBoxes;
    TFWUpdate window{state, router, timer1,
                     realBoxes ? static_cast<platform::MessageSink*>(&qtBoxes) : &messages};
    std::string folder, Chosen;
    std::vector<std::string> Filters;
    std::vector<NoticeKind> Notices;
};

ImageBuilder KvnImage(int records = 3) {
    ImageBuilder b;
    b.ModelCode = 12;
    b.Major = 1;
    b.Minor1 = 0;
    b.Minor2 = 6;
    b.Records = CountingRecords(records, 16);
    return b;
}

TEST(FwUpdateWindow, OpensAnImageAndUpdatesTheKvnAtTheAddressGiven) {
    WindowRig rig;
    sim::Controller& kvn = rig.line.Add(sim::Family::KVN, 5);
    rig.Open(KvnImage());

    EXPECT_EQ(rig.Filters, std::vector<std::string>{std::string(link::msg::FilterFirmwareFiles)});
    EXPECT_EQ(rig.Text("ModelN"), "KVN");
    EXPECT_EQ(rig.Text("FWVER"), "V1.06");
    EXPECT_FALSE(rig.Find<QSpinBox>("Addr1")->isHidden());
    ASSERT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());

    rig.Find<QSpinBox>("Addr1")->setValue(5);
    rig.Click("UpDateBt");
    EXPECT_FALSE(rig.Find<QPushButton>("OpenBt")->isEnabled());
    EXPECT_EQ(rig.state.PortOwner, link::owner::Firmware);
    ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.window.Engine().Running(); }, 600'000));

    EXPECT_EQ(rig.Text("ErrMess"), platform::ToQt(link::msg::SoftwareUpdated));
    EXPECT_EQ(rig.Find<QProgressBar>("ProgressBar1")->value(), 100);
    EXPECT_EQ(rig.Notices,
              (std::vector<NoticeKind>{NoticeKind::BeforeBootLoader, NoticeKind::DoneKvn}));
    EXPECT_EQ(kvn.Loader()->Records().size(), 3u);
    EXPECT_TRUE(kvn.Loader()->Verified());
    EXPECT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

// The address given is a KV7: the window asks it who it is, writes nothing, and says so.
TEST(FwUpdateWindow, AKvnImageIsNotWrittenIntoAnotherFamily) {
    WindowRig rig;
    sim::Controller& kv7 = rig.line.Add(sim::Family::KV7, 9);
    rig.Open(KvnImage());
    rig.Find<QSpinBox>("Addr1")->setValue(9);
    rig.Click("UpDateBt");
    ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.window.Engine().Running(); }, 600'000));

    EXPECT_EQ(rig.Text("ErrMess"),
              QString::fromUtf8("站号 9 是 KV7, 不是更新档案的机种 KVN: 未写入任何资料"));
    EXPECT_EQ(rig.port.Writes.size(), 1u);
    EXPECT_EQ(rig.line.CountersOf(kv7).Heard, 1);
    EXPECT_TRUE(rig.Notices.empty());
    EXPECT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
    EXPECT_TRUE(rig.Find<QPushButton>("OpenBt")->isEnabled());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(FwUpdateWindow, AFailedOpenAfterAGoodOneDisarmsTheUpdate) {
    WindowRig rig;
    rig.Open(KvnImage());
    ASSERT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
    ImageBuilder bad = KvnImage();
    bad.CutTail = 3;
    ImageBuilder twice = KvnImage();
    twice.Tail = KvnImage().Bytes();
    for (const auto& [image, name] : {std::pair{bad, "cut.kvc"}, std::pair{twice, "twice.kvc"}}) {
        SCOPED_TRACE(name);
        rig.Open(KvnImage());
        ASSERT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
        rig.Open(image, name);
        EXPECT_EQ(rig.Text("FileName"), platform::ToQt(link::msg::kFirmwareErrorTexts[0]));
        EXPECT_FALSE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
        rig.Click("UpDateBt");
        EXPECT_TRUE(rig.port.Writes.empty());
    }

    // A file that cannot be read: the file box, and still nothing armed.
    rig.Open(KvnImage());
    ASSERT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
    rig.Chosen = rig.folder + "/missing.kvc";
    rig.Click("OpenBt");
    EXPECT_EQ(rig.messages.Texts,
              std::vector<std::string>{std::string(link::msg::FirmwareFileOpenError)});
    EXPECT_FALSE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
}

// A file that cannot be read is answered with OK or Cancel and arms nothing.
TEST(FwUpdateWindow, AFileThatCannotBeReadIsAnsweredWithOkOrCancel) {
    WindowRig rig(true);
    korvex::testing::MessageBoxWatch watch;
    rig.Chosen = rig.folder + "/missing.kvc";
    rig.Click("OpenBt");
    ASSERT_EQ(watch.Boxes.size(), 1u);
    EXPECT_EQ(watch.Boxes[0].Text, platform::ToQt(link::msg::FirmwareFileOpenError));
    EXPECT_EQ(watch.Boxes[0].Caption, QString("档案错误"));
    EXPECT_EQ(watch.Boxes[0].Buttons, QStringList({"确定", "取消"}));
    EXPECT_FALSE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
}

// Opening a file starts from a white, empty ErrMess and an empty progress bar: neither the
// last update's success nor its failure stays up over the next file, even when the dialog is
// cancelled.
TEST(FwUpdateWindow, OpeningAFileClearsWhatTheLastUpdateSaid) {
    for (const bool fails : {false, true})
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(fails ? "failed" : "updated") + (cancel ? ", cancel" : ""));
            WindowRig rig;
            // Without the station the update aborts on its time-out.
            if (!fails) rig.line.Add(sim::Family::KVN, 1);
            rig.Open(KvnImage());
            rig.Click("UpDateBt");
            ASSERT_TRUE(
                rig.clock.RunUntil([&] { return !rig.window.Engine().Running(); }, 600'000));
            auto* errMess = rig.Find<QLabel>("ErrMess");
            ASSERT_FALSE(errMess->text().isEmpty());
            ASSERT_TRUE(errMess->styleSheet().contains(fails ? "red" : "lime"));

            if (cancel) {
                rig.Chosen.clear();
                rig.Click("OpenBt");
            } else {
                rig.Open(KvnImage(2), "next.kvc");
                EXPECT_TRUE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
            }
            EXPECT_EQ(errMess->text(), QString());
            EXPECT_TRUE(errMess->styleSheet().contains("white"))
                << errMess->styleSheet().toStdString();
            EXPECT_EQ(rig.Find<QProgressBar>("ProgressBar1")->value(), 0);
        }
}

TEST(FwUpdateWindow, APortThatIsNotThereIsNamed) {
    WindowRig rig;
    rig.port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
    rig.Open(KvnImage());
    rig.Click("UpDateBt");
    EXPECT_EQ(rig.Text("ErrMess"), QString::fromUtf8("COM Port 1 不存在 !"));
    EXPECT_FALSE(rig.Find<QPushButton>("UpDateBt")->isEnabled());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(FwUpdateWindow, ClosingDuringAnUpdateAsksThenStopsAndFreesThePort) {
    WindowRig rig;
    rig.line.Add(sim::Family::KVN, 1);
    rig.Open(KvnImage(40));
    rig.Click("UpDateBt");
    ASSERT_TRUE(rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 8; }, 600'000));

    rig.Click("CloseBt");  // answered No: the update goes on
    EXPECT_EQ(rig.messages.Questions.size(), 1u);
    EXPECT_TRUE(rig.window.Engine().Running());
    EXPECT_TRUE(rig.window.isVisible());

    rig.messages.Answer = true;
    rig.Click("CloseBt");
    EXPECT_FALSE(rig.window.Engine().Running());
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_FALSE(rig.router.Firmware.Active);
}

// The update ends while the operator is still asked whether to close: the question goes away
// by itself and the window stays, showing how the update ended.
TEST(FwUpdateWindow, TheCloseQuestionGoesWhenTheUpdateEndsUnderIt) {
    WindowRig rig(true);
    rig.line.Add(sim::Family::KVN, 1);
    rig.Open(KvnImage(3));
    rig.Click("UpDateBt");
    ASSERT_TRUE(rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 8; }, 600'000));
    korvex::testing::ModalWatcher modals;
    std::vector<QString> questions;
    modals.Act = [&](QWidget& w, std::size_t) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box) return static_cast<QDialog&>(w).reject();
        if (!questions.empty()) return box->reject();  // still there: the test ends it
        questions.push_back(box->text());
        // Nobody answers; the update runs on to its end.
        rig.clock.RunUntil([&] { return !rig.window.Engine().Running(); }, 600'000);
    };
    rig.Click("CloseBt");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], platform::ToQt(kCloseWhileUpdating));
    EXPECT_EQ(modals.Seen.size(), 1u) << "the question stayed after the update ended";
    EXPECT_FALSE(rig.window.Engine().Running());
    EXPECT_TRUE(rig.window.isVisible());
    EXPECT_EQ(rig.Text("ErrMess"), platform::ToQt(rig.window.Engine().View().ErrMess));
    EXPECT_FALSE(rig.Text("ErrMess").isEmpty());
}

// English from here to the end of the scope, Chinese again after it.
struct Language {
    explicit Language(const char* code) {
        platform::InstallLanguageCode(*QCoreApplication::instance(), code);
    }
    ~Language() { platform::InstallLanguageCode(*QCoreApplication::instance(), "zh"); }
};

TEST(FwUpdateWindow, InEnglishTheWindowAndItsRefusalHoldNoChinese) {
    Language english("en");
    WindowRig rig;
    rig.line.Add(sim::Family::KV7, 9);
    rig.Open(KvnImage());
    rig.Find<QSpinBox>("Addr1")->setValue(9);
    rig.Click("UpDateBt");
    ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.window.Engine().Running(); }, 600'000));

    EXPECT_EQ(rig.Text("ErrMess"),
              "Station 9 is a KV7, not a KVN as the update file needs: nothing written");
    EXPECT_EQ(rig.window.windowTitle(), "KVM/KVN Firmware Update");
    EXPECT_EQ(korvex::testing::ChineseTexts(rig.window), QStringList());
}

TEST(FwUpdateWindow, InEnglishThePasswordAndEveryNoticeHoldNoChinese) {
    Language english("en");
    TPASSWORD password;
    password.show();
    EXPECT_EQ(korvex::testing::ChineseTexts(password), QStringList());
    password.done(0);
    for (NoticeKind kind : {NoticeKind::BeforeBootLoader, NoticeKind::DoneKvn, NoticeKind::DoneKvm,
                            NoticeKind::SettingsSynchronised, NoticeKind::SettingsChanging}) {
        TDISPUPDATE notice(kind);
        notice.show();
        EXPECT_EQ(korvex::testing::ChineseTexts(notice), QStringList()) << static_cast<int>(kind);
        notice.done(0);
    }
}

// The controller's option bytes against the setting: one sentence with both pairs in place,
// the Chinese as it always was.
TEST(FwUpdateWindow, AnOptionByteMismatchIsOneSentenceInEitherLanguage) {
    const struct {
        const char* Code;
        const char* Text;
    } cases[] = {
        {"zh",
         "Option byte 错误: 控制器回应 AA 55, 设定值 (korvex.conf [controller] OptionBytes) "
         "为 AA 56, 未清除内存"},
        {"en",
         "Option byte error: the controller answered AA 55, the setting (korvex.conf "
         "[controller] OptionBytes) is AA 56; memory not erased"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        Language language(c.Code);
        WindowRig rig;
        rig.line.Add(sim::Family::KVM, 1).EnterBootLoader();
        rig.state.ControllerWords.OptionBytes = {0xAA, 0x56};
        ImageBuilder kvm = KvnImage();
        kvm.ModelCode = kModelCodeKvm;
        rig.Open(kvm);
        rig.Click("UpDateBt");
        ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.window.Engine().Running(); }, 600'000));
        EXPECT_EQ(rig.Text("ErrMess").toStdString(), c.Text);
    }
}

// A file deep in folders does not widen the window past the screen: the field keeps the
// file's name and as much of its folders as fits (a name too long for the field loses its own
// middle), the whole path in its tip.
TEST(FwUpdateWindow, ALongPathKeepsTheWindowOnTheScreenAndShowsTheFilesName) {
    WindowRig rig;
    QCoreApplication::processEvents();
    const int width = rig.window.width();
    const std::string folder = std::string(120, 'f');
    std::filesystem::create_directories(rig.folder + "/" + folder);
    const std::string longName = "KVN-" + std::string(80, 'n') + "-V1.06.kvc";
    const struct {
        std::string Name;
        const char* ShownEnd;
    } cases[] = {{folder + "/KVN-V1.06.kvc", "/KVN-V1.06.kvc"},
                 {folder + "/" + longName, "nnn-V1.06.kvc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ShownEnd);
        rig.Open(KvnImage(), c.Name);
        QCoreApplication::processEvents();
        auto* field = rig.Find<QLabel>("FileName");
        EXPECT_EQ(rig.window.width(), width);
        EXPECT_LE(rig.window.frameGeometry().width(),
                  rig.window.screen()->availableGeometry().width());
        const QString shown = field->text();
        EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->contentsRect().width());
        EXPECT_TRUE(shown.startsWith("/")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ShownEnd)) << shown.toStdString();
        EXPECT_EQ(field->toolTip(), QString::fromStdString(rig.Chosen));
    }
}

TEST(FwUpdateWindow, PictureForTheDocumentation) {
    const QByteArray folder = qgetenv("KORVEX_DOCS_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "KORVEX_DOCS_DIR not set";
    WindowRig rig;
    rig.line.Add(sim::Family::KVN, 1);
    // The file as an operator keeps it, not in the rig's scratch folder.
    const std::filesystem::path firmware =
        std::filesystem::temp_directory_path() / "korvex-firmware";
    std::filesystem::create_directories(firmware);
    rig.Chosen = (firmware / "KVN-V1.06.kvc").string();
    KvnImage(12).WriteTo(rig.Chosen);
    rig.Click("OpenBt");
    rig.Click("UpDateBt");
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 10; }, 600'000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.window.grab().save(QDir(folder).filePath("firmware-update.png"), "PNG"));
    std::error_code ignored;
    std::filesystem::remove_all(firmware, ignored);
}

}  // namespace
}  // namespace korvex::firmware::testing
