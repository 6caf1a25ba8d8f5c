#include "app/qt/program.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QResource>
#include <QThread>
#include <QThreadPool>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>

#include "app/bindings.h"
#include "app/fatal_errors.h"
#include "ui/control_services.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/controls.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/main_window.h"
#include "values/fatal_error.h"

namespace app {

namespace {

template <typename T>
T* Control(ui::MainWindow& window, std::u16string_view name) {
    auto* control = qobject_cast<T*>(window.Control(name));
    Q_ASSERT(control);
    return control;
}

// Until the toolkit is up, a missing display shows up as a fatal message from
// the platform plugin followed by an abort. Say it in one line and leave.
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs("qorvane-seo: 无法连接到图形显示，请在桌面会话中启动 (cannot open the display)\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (context.category && QByteArrayView(context.category).startsWith("qt.qpa"))
        return;  // the platform plugin's own complaints come before the fatal one
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The box needs memory of its own: its widgets, the glyphs of its text, the
// image it is drawn into and shared with the X server, a thread or two. Set
// aside at start-up, never touched, it costs address space and no memory.
constexpr size_t kFatalErrorReserve = size_t{32} << 20;

// An error the program cannot go on from: reported in a modal box, then the
// process ends. The form's timers stop first, so that no routine runs behind
// the box: the one that met the error never returns, and no other starts.
[[noreturn]] void ReportFatalError(std::string_view message) {
    std::fprintf(stderr, "qorvane-seo: %.*s\n", static_cast<int>(message.size()), message.data());
    // Only the user-interface thread may make the box; a helper thread of the
    // toolkit's ends the process with the message alone.
    if (qApp && QThread::currentThread() == qApp->thread()) {
        if (ui::MainWindow::Instance()) {
            for (const Binding& binding : Bindings()) {
                if (binding.event == Event::Ticked)
                    ui::SetTimerPeriod(binding.control, 0);
            }
        }
        QMessageBox box(QMessageBox::Critical, QStringLiteral(u"错误"),
                        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())), QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral(u"确定"));
        box.exec();
    }
    std::_Exit(EXIT_FAILURE);
}

// Every name an installed font is called by: its own and its others (a font
// gives itself a name in each language it is named in, and the toolkit's
// font database knows it by every one of them).
QStringList NamesOfInstalledFonts() {
    FcPattern* any = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, properties);
    QStringList names;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
            names << QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(any);
    return names;
}

}  // namespace

QFont SimplifiedChineseFont(const QFont& desktop) {
    // Font fallback picks Han glyphs by the user's locale, so under a
    // non-Chinese locale the same characters come out in Japanese forms.
    static constexpr const char* kSimplifiedChineseFamilies[] = {
        "Noto Sans CJK SC", "Source Han Sans SC", "Source Han Sans CN", "WenQuanYi Micro Hei",
        "WenQuanYi Zen Hei", "Microsoft YaHei", "PingFang SC", "SimSun",
    };
    QFont font = desktop;
    const QString primary = QFontInfo(font).family();
    const bool primaryDrawsHan = QFontDatabase::writingSystems(primary).contains(QFontDatabase::SimplifiedChinese);
    QStringList families;
    if (!primaryDrawsHan)
        families << primary;  // Latin text keeps the desktop's font
    // Asking the font database whether it has a family runs the desktop's
    // fontconfig rules over the name (about a millisecond a family), since a
    // rule may give the name to an installed font. Whether a font is called
    // by the name is known without that, and a rule matters only until the
    // list holds a Chinese family: the first one draws every Han character
    // it has.
    const QStringList installed = NamesOfInstalledFonts();
    bool holdsChineseFamily = false;
    for (const char* family : kSimplifiedChineseFamilies) {
        const QString name = QLatin1String(family);
        if (installed.contains(name, Qt::CaseInsensitive) || (!holdsChineseFamily && QFontDatabase::hasFamily(name))) {
            families << name;
            holdsChineseFamily = true;
        }
    }
    if (primaryDrawsHan)
        families << primary;
    font.setFamilies(families);
    return font;
}

void PreferSimplifiedChineseGlyphs() {
    QApplication::setFont(SimplifiedChineseFont(QApplication::font()));
}

void SpeakSimplifiedChinese() {
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;  // without the catalogue the toolkit speaks English
}

void UseProgramIcon() {
    // Rendered at build time from the program's drawing and stored as raw
    // pixels; the window manager takes the size that fits its title bar, task
    // bar or window switcher.
    static constexpr int kSizes[] = {QORVANE_WINDOW_ICON_SIZES};
    QIcon icon;
    for (int size : kSizes) {
        const QResource pixels(QStringLiteral(":/window-icon/%1.argb").arg(size));
        Q_ASSERT(pixels.compressionAlgorithm() == QResource::NoCompression && pixels.size() == qint64(size) * size * 4);
        icon.addPixmap(QPixmap::fromImage(QImage(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied)));
    }
    QApplication::setWindowIcon(icon);
    // Desktops that find a window's icon and name through its desktop entry
    // (Wayland compositors, GNOME's task bar) look for this one.
    QGuiApplication::setDesktopFileName(QStringLiteral("qorvane-seo"));
}

void ReportFatalErrorsInABox() {
    values::SetFatalErrorHandler(ReportFatalError);
    values::MakeOutOfMemoryFatal(kFatalErrorReserve);
}

void BindRoutines(ui::MainWindow& window) {
    for (const Binding& binding : Bindings()) {
        const auto run = [routine = binding.routine] { RunRoutine(routine); };
        switch (binding.event) {
        case Event::Clicked:
            QObject::connect(Control<QPushButton>(window, binding.control), &QPushButton::clicked, &window, run);
            break;
        case Event::Ticked:
            QObject::connect(Control<ui::FormTimer>(window, binding.control), &ui::FormTimer::Ticked, &window, run);
            break;
        }
    }
}

int RunProgram(int argc, char** argv) {
    // The program takes no arguments: the toolkit sees the program name alone.
    int toolkitArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(StartUpMessageHandler);
    QApplication application(toolkitArgc, argv);
    qInstallMessageHandler(nullptr);
    ReportFatalErrorsInABox();
    // The raster painter hands the spans of a long edge (a page frame's, a
    // group box's) to the global thread pool, which grows to a thread per
    // core; each thread keeps a stack and an allocator arena for as long as
    // it idles. Nothing else of the program's runs there, and the window's
    // spans are short work, for which one helper thread is enough.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    SpeakSimplifiedChinese();
    PreferSimplifiedChineseGlyphs();
    UseProgramIcon();

    ui::MainWindow window;
    StartUp({[&window] { BindRoutines(window); }, [&window] { window.ShowCentred(); }});
    const int exitCode = application.exec();
    ui::SettleAccessibilityBridge();  // the Esc that closed the window
    return exitCode;
}

}  // namespace app
