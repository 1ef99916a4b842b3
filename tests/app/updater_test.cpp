#include "app/appcast.h"
#include "app/appcastupdater.h"
#include "app/appdelegate.h"
#include "app/downloadrevealer.h"
#include "app/updateinstaller.h"
#include "app/updaterdelegate.h"
#include "app/updateuserdriver.h"
#include "localization/appstrings.h"

#include "awaittask.h"
#include "fakecommandrunner.h"
#include "fakerelauncher.h"
#include "fakeservice.h"
#include "fakeurlopener.h"
#include "filemode.h"
#include "filesizelimit.h"
#include "logcapture.h"
#include "testenvironment.h"
#include "testsigningkey.h"

#include "appshelltest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

// What the updater reported, one line per report, and what it showed.
class Recorder : public UpdaterDelegate, public UpdateUserDriver {
 public:
  void updaterDidNotFindUpdate(Updater&) override { events << QStringLiteral("not found"); }
  void updaterWillDownloadUpdate(Updater&, const AppcastItem& i, const QNetworkRequest&) override { events << "will download " + i.version; }
  void updaterDidDownloadUpdate(Updater&, const AppcastItem& i) override { events << "downloaded " + i.version; }
  void updaterDidAbortWithError(Updater&, const QString&) override { events << QStringLiteral("aborted"); }
  void updaterFailedToDownloadUpdate(Updater&, const AppcastItem&, const QString&) override { events << "download failed"; }
  void showDownloadedUpdate(const AppcastItem&, const QString& path, bool) override { shown << path; }
  QStringList events, shown;
};

QByteArray feed(const QByteArray& items) {
  return R"(<?xml version="1.0"?><rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
         "<channel><title>Veltrine</title>" + items + "</channel></rss>";
}

// An item whose file is `length` bytes long (0: not said) and carries `signature` (empty: none).
QByteArray item(const QByteArray& version, const QByteArray& url, qint64 length = 7, const QByteArray& signature = {}) {
  QByteArray enclosure = R"(<enclosure url=")" + url + R"(" type="application/octet-stream")";
  if (length > 0) enclosure += " length=\"" + QByteArray::number(length) + "\"";
  if (!signature.isEmpty()) enclosure += " sparkle:edSignature=\"" + signature + "\"";
  return "<item><title>Veltrine " + version + "</title><sparkle:version>" + version + "</sparkle:version>" +
         enclosure + "/></item>";
}

// The first bytes that make a file an AppImage or a Debian package, then `rest`.
QByteArray appImage(const QByteArray& rest) { return QByteArray("\x7f" "ELF\x02\x01\x01\x00" "AI\x02", 11) + rest; }
QByteArray debianPackage(const QByteArray& rest) { return "!<arch>\ndebian-binary   " + rest; }

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class AppcastUpdaterTest : public ::testing::Test {
 protected:
  AppcastUpdater::Settings settings(bool withFeed = true) const {
    AppcastUpdater::Settings settings;
    if (withFeed) settings.feedURL = QUrl(service.origin().toString() + QStringLiteral("/appcast.xml"));
    settings.currentVersion = QStringLiteral("0.2.0");
    settings.downloadFolder = downloads();
    settings.maxDownloadBytes = maxDownloadBytes;
    settings.publicKey = publicKey;
    return settings;
  }
  QStringList check(bool withFeed = true) {
    recorder.events.clear();
    AppcastUpdater updater(recorder, *driver, settings(withFeed));
    updater.checkForUpdates();
    updater.checkForUpdates();  // ignored while the first runs
    waitUntil([&] { return !recorder.events.isEmpty() && !recorder.events.last().startsWith("will download"); });
    return recorder.events;
  }
  void serveFeed(const QByteArray& items) {
    service.route("GET", "/appcast.xml", ScriptedResponse::text(200, feed(items), "application/rss+xml"));
  }
  QByteArray url(const QByteArray& path) const { return service.origin().toString().toUtf8() + path; }
  static QString downloads() { return TestEnvironment::root() + QStringLiteral("/Downloads"); }
  static QStringList downloaded() { return QDir(downloads()).entryList(QDir::Files | QDir::Hidden); }
  bool fileRequested() const {
    const auto requests = service.requests();
    return std::any_of(requests.begin(), requests.end(), [](const RecordedRequest& r) { return r.path.endsWith(".deb"); });
  }

  FakeService service;
  Recorder recorder;
  UpdateUserDriver* driver = &recorder;  // what a downloaded release is handed to
  qint64 maxDownloadBytes = AppcastUpdater::kMaxDownloadBytes;
  QString publicKey;
};

TEST_F(AppcastUpdaterTest, WithoutAFeedOrANewerReleaseNothingIsFound) {
  EXPECT_EQ(check(false), QStringList{"not found"});
  EXPECT_EQ(service.requestCount(), 0);
  serveFeed(item("0.1.9", url("/a.deb")) + item("0.2.0", url("/b.deb")));
  EXPECT_EQ(check(), QStringList{"not found"});
  EXPECT_EQ(service.requestCount(), 1);
}

TEST_F(AppcastUpdaterTest, TheNewestReleaseIsDownloadedIntoTheFolderAlsoFromAnotherHostAndShown) {
  // Items without a file, and versions whose short form is older, do not count.
  serveFeed(item("0.10.0", url("/veltrine-0.10.0.deb")) + item("0.3.0", url("/veltrine-0.3.0.deb")) +
            "<item><sparkle:version>9.0</sparkle:version></item><item><enclosure url=\"" + url("/old.deb") +
            "\" sparkle:version=\"41\" sparkle:shortVersionString=\"0.1.5\"/></item>");
  FakeService mirror;
  ScriptedResponse moved = ScriptedResponse::text(302, "");
  moved.headers.append({"Location", mirror.origin().toString().toUtf8() + "/files/veltrine-0.10.0.deb"});
  service.route("GET", "/veltrine-0.10.0.deb", moved);
  mirror.route("GET", "/files/veltrine-0.10.0.deb", ScriptedResponse::text(200, "package", "application/octet-stream"));

  EXPECT_EQ(check(), (QStringList{"will download 0.10.0", "downloaded 0.10.0"}));
  const QString path = downloads() + QStringLiteral("/veltrine-0.10.0.deb");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "package");
  EXPECT_EQ(recorder.shown, QStringList{path});
}

// Only https, or plain http to this machine, is fetched; anything else ends the check before connecting.
TEST_F(AppcastUpdaterTest, ReleaseAddressesAreFetchedOnlyOverHttpsOrFromThisMachine) {
  const QByteArray port = QByteArray::number(service.origin().port());
  const struct {
    QByteArray address;
    QString first;     // the first report
    bool reachesFile;  // the release file was asked of the service
  } cases[] = {
      {"http://127.0.0.1:" + port + "/v.deb", "will download 1.0.0", true},
      {"HTTP://127.0.0.1:" + port + "/v.deb", "will download 1.0.0", true},
      {"https://127.0.0.1:" + port + "/v.deb", "will download 1.0.0", false},  // no TLS there: fails later
      {"http://user:secret@127.0.0.1:" + port + "/v.deb", "aborted", false},
      {"https://user@127.0.0.1:" + port + "/v.deb", "aborted", false},
      {"http:///v.deb", "aborted", false},
      {"/v.deb", "not found", false},  // an item without a file
      {"ftp://127.0.0.1:" + port + "/v.deb", "aborted", false},
      {"file:///etc/hostname", "aborted", false},
      {"http://updates.example.com/v.deb", "aborted", false},
  };
  service.route("GET", "/v.deb", ScriptedResponse::text(200, "package", "application/octet-stream"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    recorder.events.clear();
    service.clearRequests();
    serveFeed(item("1.0.0", c.address));
    const QStringList events = check();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), c.first);
    EXPECT_EQ(fileRequested(), c.reachesFile);
    if (!c.reachesFile) { EXPECT_TRUE(downloaded().isEmpty()) << downloaded().join(u' ').toStdString(); }
    QDir(downloads()).removeRecursively();
  }
}

// Every failure ends the check with one report and leaves no file behind.
TEST_F(AppcastUpdaterTest, AFailureEndsTheCheckAndLeavesNoFile) {
  ScriptedResponse endless = ScriptedResponse::text(200, "", "application/octet-stream");
  endless.streamedBody = 64 * 1024 * 1024;
  const struct {
    const char* name;
    ScriptedResponse feedAnswer;  // "FEED": the feed listing /v.deb
    ScriptedResponse fileAnswer;
    qint64 diskLimit;  // no file may grow past this, as on a full disk (0: none)
    qint64 sizeLimit;
    QStringList events;
  } cases[] = {
      {"feed unavailable", ScriptedResponse::text(500, "down"), {}, 0, 0, {"aborted"}},
      {"not an appcast", ScriptedResponse::text(200, "<html></html>"), {}, 0, 0, {"aborted"}},
      {"file missing", ScriptedResponse::text(200, "FEED"), ScriptedResponse::text(404, "no"), 0, 0,
       {"will download 1.0.0", "download failed"}},
      {"disk full", ScriptedResponse::text(200, "FEED"), ScriptedResponse::text(200, QByteArray(512 * 1024, 'p')),
       64 * 1024, 0, {"will download 1.0.0", "download failed"}},
      {"longer than the limit", ScriptedResponse::text(200, "FEED"), endless, 0, 64 * 1024,
       {"will download 1.0.0", "download failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.events.clear();
    ScriptedResponse feedAnswer = c.feedAnswer;
    const qint64 length = c.fileAnswer.streamedBody ? 0 : c.fileAnswer.body.size();
    if (feedAnswer.body == "FEED") feedAnswer.body = feed(item("1.0.0", url("/v.deb"), length));
    service.route("GET", "/appcast.xml", feedAnswer);
    service.route("GET", "/v.deb", c.fileAnswer);
    maxDownloadBytes = c.sizeLimit ? c.sizeLimit : AppcastUpdater::kMaxDownloadBytes;
    {
      std::optional<FileSizeLimit> limit;
      if (c.diskLimit) limit.emplace(c.diskLimit);
      EXPECT_EQ(check(), c.events);
    }
    EXPECT_TRUE(downloaded().isEmpty()) << downloaded().join(u' ').toStdString();
    EXPECT_TRUE(recorder.shown.isEmpty());
  }
  // The endless file was not read to its end.
  ASSERT_TRUE(waitUntil([&] { return service.streamedBytes().has_value(); }));
  EXPECT_LT(*service.streamedBytes(), endless.streamedBody / 2);
}

// A file that is not the release the feed signed never reaches the user: it is deleted (a file of
// the user's with that name stays as it was) and the check ends, the updater idle again.
TEST_F(AppcastUpdaterTest, AReleaseThatIsNotTheSignedOneIsDeletedAndTheCheckEnds) {
  const TestSigningKey key;
  const TestSigningKey otherKey;
  const QByteArray release = "the release";
  const qint64 size = release.size();
  const struct {
    const char* name;
    QByteArray served;
    QByteArray signature;
    qint64 length;
    const char* reason;
  } cases[] = {
      {"tampered file", "the relea5e", key.sign(release), size, "signature does not match"},
      {"another key's signature", release, otherKey.sign(release), size, "signature does not match"},
      {"no signature", release, "", size, "no signature"},
      {"longer than announced", release, key.sign(release), size - 1, "longer than"},
  };
  publicKey = key.publicKey();
  const QString own = downloads() + QStringLiteral("/v.deb");
  writeFile(own, "the user's own file");
  using State = AppDelegate::UpdateState;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serveFeed(item("1.0.0", url("/v.deb"), c.length, c.signature));
    service.route("GET", "/v.deb", ScriptedResponse::text(200, c.served, "application/octet-stream"));
    AppDelegate delegate;
    delegate.setUpdaterFactory([&](UpdaterDelegate& owner) { return std::make_unique<AppcastUpdater>(owner, recorder, settings()); });
    QList<State> states;
    QObject::connect(&delegate, &AppDelegate::updateStateChanged, [&] { states << delegate.updateState(); });
    LogCapture log;
    delegate.checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return states.size() == 3; }));
    EXPECT_EQ(states, (QList<State>{State::checking, State::downloading, State::idle}));
    const QString logged = log.texts("AppDelegate").join(u'\n');
    EXPECT_TRUE(logged.contains(c.reason)) << logged.toStdString();
    EXPECT_EQ(downloaded(), QStringList{"v.deb"});
    EXPECT_EQ(readFile(own), "the user's own file");
  }
  EXPECT_TRUE(recorder.shown.isEmpty());
}

// A release the program does not install is shown in its folder, with a note that names the file and
// says why; where the desktop cannot show the folder, the note alone still does.
TEST(DownloadRevealer, ShowsTheFolderAndANoteThatNamesTheFile) {
  const QString folder = TestEnvironment::root() + QStringLiteral("/Downloads");
  const QString path = folder + QStringLiteral("/veltrine-1.0.0.deb");
  for (const bool desktopShowsFolders : {true, false}) {
    FakeUrlOpener opener(desktopShowsFolders);
    DownloadRevealer::reveal(path, DownloadRevealer::Reason::unverified, QStringLiteral("why"));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QMessageBox* note = DownloadRevealer::note();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(note->isModal());
    bool named = false;
    for (const QLabel* label : note->findChildren<QLabel*>()) {
      named |= label->isVisible() && label->text() == currentStrings().updateUnverifiedText.arg(path);
    }
    EXPECT_TRUE(named);
    note->close();
  }
}

// The updater hands a release of version 1.0.0, signed with the key the program trusts, to the
// installer of a copy installed as `installation` says.
class UpdateInstallerTest : public AppcastUpdaterTest {
 protected:
  UpdateInstallerTest() {
    publicKey = key.publicKey();
    writeFile(image, "the running image");
    ::chmod(QFile::encodeName(image).constData(), 0751);
  }

  void deliver(const QByteArray& name, const QByteArray& release) {
    if (!installer) installer = std::make_unique<UpdateInstaller>(runner, relauncher, installation);
    driver = installer.get();
    serveFeed(item("1.0.0", url("/" + name), release.size(), key.sign(release)));
    service.route("GET", "/" + name, ScriptedResponse::text(200, release, "application/octet-stream"));
    check();
  }
  // Waits for the question and answers it with the button that reads `text`.
  void answer(const QString& text) {
    ASSERT_TRUE(waitUntil([&] { return installer->question() && installer->question()->isVisible(); }));
    for (QAbstractButton* button : installer->question()->buttons())
      if (button->text() == text) return button->click();
    FAIL() << "no button " << text.toStdString();
  }
  static QString noteText() {
    QMessageBox* note = DownloadRevealer::note();
    return note && note->isVisible() ? note->text() : QString();
  }

  const AppStrings& strings = currentStrings();
  const QString image = TestEnvironment::root() + QStringLiteral("/Applications/Veltrine.AppImage");
  const TestSigningKey key;
  FakeCommandRunner runner;
  FakeRelauncher relauncher;
  FakeUrlOpener opener;
  UpdateInstaller::Installation installation{image, QStringLiteral("/usr/bin/veltrine"), QStringLiteral("0.2.0")};
  std::unique_ptr<UpdateInstaller> installer;
};

// "Later" changes nothing; a replacement that fails (the disk is full) leaves the running image as it
// was; "Install and Relaunch" puts the new image in its place, with its mode, and starts it.
TEST_F(UpdateInstallerTest, AnAppImageReplacesTheRunningImageOnlyWhenTheUserSaysSoAndAllGoesWell) {
  const QByteArray release = appImage(QByteArray(256 * 1024, 'n'));
  deliver("Veltrine-1.0.0.AppImage", release);
  answer(strings.updateLaterButton);
  deliver("Veltrine-1.0.0.AppImage", release);
  {
    const FileSizeLimit diskFull(64 * 1024);
    answer(strings.updateInstallButton);
  }
  EXPECT_EQ(noteText(), strings.updateInstallFailedText.arg(downloads() + QStringLiteral("/Veltrine-1.0.0.AppImage")));
  EXPECT_EQ(readFile(image), "the running image");
  EXPECT_TRUE(relauncher.relaunched.isEmpty());

  deliver("Veltrine-1.0.0.AppImage", release);
  answer(strings.updateInstallButton);
  ASSERT_TRUE(waitUntil([&] { return !relauncher.relaunched.isEmpty(); }));
  EXPECT_EQ(relauncher.relaunched, QStringList{image});
  EXPECT_EQ(readFile(image), release);
  EXPECT_EQ(fileMode(image), 0751);
  EXPECT_EQ(QDir(QFileInfo(image).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Veltrine.AppImage"});
  EXPECT_TRUE(downloaded().isEmpty());  // installed: the download has served
}

// Installed from a package, a package release goes through pkexec and apt-get; the program starts
// again only when that succeeded.
TEST_F(UpdateInstallerTest, APackageIsInstalledBehindThePrivilegePrompt) {
  installation.appImage.clear();
  runner.exitCodes = {{"dpkg-query", 0}, {"pkexec", 126}};  // 126: the password prompt was dismissed
  const QString saved = downloads() + QStringLiteral("/veltrine_1.0.0_amd64.deb");
  deliver("veltrine_1.0.0_amd64.deb", debianPackage("new"));
  answer(strings.updateInstallButton);
  ASSERT_TRUE(waitUntil([&] { return !noteText().isEmpty(); }));
  EXPECT_EQ(noteText(), strings.updateInstallFailedText.arg(saved));
  EXPECT_TRUE(relauncher.relaunched.isEmpty());

  runner.calls.clear();
  runner.exitCodes["pkexec"] = 0;
  deliver("veltrine_1.0.0_amd64.deb", debianPackage("new"));
  answer(strings.updateInstallButton);
  ASSERT_TRUE(waitUntil([&] { return !relauncher.relaunched.isEmpty(); }));
  EXPECT_EQ(relauncher.relaunched, QStringList{"/usr/bin/veltrine"});
  ASSERT_EQ(runner.calls.size(), 2);
  EXPECT_EQ(runner.calls[0].program + ' ' + runner.calls[0].arguments.join(' '),
            "dpkg-query --search /usr/bin/veltrine");
  EXPECT_EQ(runner.calls[1].program, "pkexec");
  EXPECT_EQ(runner.calls[1].arguments, (QStringList{"/usr/bin/apt-get", "install", "-y", "-o",
                                                    "Dpkg::Options::=--force-confdef", "-o",
                                                    "Dpkg::Options::=--force-confold", saved}));
  EXPECT_EQ(runner.calls[1].timeout, UpdateInstaller::kInstallTimeout);
}

// What this copy cannot install, or cannot trust, is only shown in its folder with a note: no
// question, no privilege prompt, the running image untouched.
TEST_F(UpdateInstallerTest, ReleasesThisCopyCannotInstallAreOnlyShown) {
  const struct {
    const char* file;
    QByteArray release;
    bool fromAppImage;
    bool keyConfigured;
    QString note;
  } cases[] = {
      {"V.AppImage", appImage("new"), false, true, strings.updateSavedText},
      {"V.AppImage", debianPackage("new"), true, true, strings.updateSavedText},  // a package as an image
      {"V.AppImage", appImage("new"), true, false, strings.updateUnverifiedText},
  };
  runner.exitCodes["dpkg-query"] = 0;  // a package owns the program
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    installer.reset();
    installation.appImage = c.fromAppImage ? image : QString();
    publicKey = c.keyConfigured ? key.publicKey() : QString();
    deliver(c.file, c.release);
    ASSERT_TRUE(waitUntil([&] { return !noteText().isEmpty(); }));
    EXPECT_EQ(noteText(), c.note.arg(downloads() + '/' + c.file));
    EXPECT_EQ(opener.opened.value(0), QUrl::fromLocalFile(downloads()));
    EXPECT_EQ(installer->question(), nullptr);
    DownloadRevealer::note()->close();
    opener.opened.clear();
  }
  EXPECT_EQ(readFile(image), "the running image");
  for (const auto& call : runner.calls) EXPECT_EQ(call.program, "dpkg-query");
  EXPECT_TRUE(relauncher.relaunched.isEmpty());
}

// $APPIMAGE names this program's image only when the program runs from inside its mount: programs
// started from another AppImage inherit that image's variables.
TEST(UpdateInstallerInstallation, TheAppImageIsOursOnlyWhenTheProgramRunsFromItsMount) {
  const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
  qputenv("APPIMAGE", "/home/me/Veltrine.AppImage");
  for (const QString& mount : {QString(), QStringLiteral("/tmp/.mount_Terminal"), folder}) {
    qputenv("APPDIR", mount.toUtf8());
    EXPECT_EQ(UpdateInstaller::Installation::current().appImage, mount == folder ? "/home/me/Veltrine.AppImage" : "");
  }
}

TEST(Appcast, VersionsCompareByTheirNumbers) {
  const struct {
    const char* left;
    const char* right;
    int order;
  } cases[] = {{"1.10", "1.9", 1}, {"1.2", "1.2.0", 0}, {"0.1.0", "0.1.1", -1}, {"2", "10", -1}, {"1.0b1", "1.0.1", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Appcast::compareVersions(QString::fromLatin1(c.left), QString::fromLatin1(c.right)), c.order) << c.left;
  }
}

}  // namespace
