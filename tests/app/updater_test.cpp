#include "app/appcast.h"
#include "app/appcastupdater.h"
#include "app/revealdownloaddriver.h"
#include "app/updaterdelegate.h"
#include "app/updateuserdriver.h"

#include "awaittask.h"
#include "fakeservice.h"
#include "fakeurlopener.h"
#include "filesizelimit.h"
#include "testenvironment.h"

#include "appshelltest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the updater reported, one line per report, and what it showed.
class Recorder : public UpdaterDelegate, public UpdateUserDriver {
 public:
  void updaterDidNotFindUpdate(Updater&) override { events << QStringLiteral("not found"); }
  void updaterWillDownloadUpdate(Updater&, const AppcastItem& i, const QNetworkRequest&) override { events << "will download " + i.version; }
  void updaterDidDownloadUpdate(Updater&, const AppcastItem& i) override { events << "downloaded " + i.version; }
  void updaterDidAbortWithError(Updater&, const QString&) override { events << QStringLiteral("aborted"); }
  void updaterFailedToDownloadUpdate(Updater&, const AppcastItem&, const QString&) override { events << "download failed"; }
  void showDownloadedUpdate(const AppcastItem&, const QString& path) override { shown << path; }
  QStringList events, shown;
};

QByteArray feed(const QByteArray& items) {
  return R"(<?xml version="1.0"?><rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
         "<channel><title>Veltrine</title>" + items + "</channel></rss>";
}

QByteArray item(const QByteArray& version, const QByteArray& url) {
  return "<item><title>Veltrine " + version + "</title><sparkle:version>" + version +
         R"(</sparkle:version><enclosure url=")" + url + R"(" length="7" type="application/octet-stream"/></item>)";
}

class AppcastUpdaterTest : public ::testing::Test {
 protected:
  QStringList check(bool withFeed = true) {
    recorder.events.clear();
    AppcastUpdater::Settings settings;
    if (withFeed) settings.feedURL = QUrl(service.origin().toString() + QStringLiteral("/appcast.xml"));
    settings.currentVersion = QStringLiteral("0.2.0");
    settings.downloadFolder = downloads();
    settings.maxDownloadBytes = maxDownloadBytes;
    AppcastUpdater updater(recorder, recorder, settings);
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
  qint64 maxDownloadBytes = AppcastUpdater::kMaxDownloadBytes;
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
    if (feedAnswer.body == "FEED") feedAnswer.body = feed(item("1.0.0", url("/v.deb")));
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

// The release is shown in its folder, or, where the desktop cannot, a note on screen names the file.
TEST(RevealDownloadDriver, ShowsTheFolderOrNamesTheFile) {
  const QString folder = TestEnvironment::root() + QStringLiteral("/Downloads");
  const QString path = folder + QStringLiteral("/veltrine-1.0.0.deb");
  for (const bool desktopShowsFolders : {true, false}) {
    FakeUrlOpener opener(desktopShowsFolders);
    RevealDownloadDriver().showDownloadedUpdate({}, path);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QMessageBox* note = RevealDownloadDriver::note();
    ASSERT_EQ(note != nullptr, !desktopShowsFolders);
    if (!note) continue;
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(note->isModal());
    bool named = false;
    for (const QLabel* label : note->findChildren<QLabel*>()) named |= label->isVisible() && label->text().contains(path);
    EXPECT_TRUE(named);
    note->close();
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
