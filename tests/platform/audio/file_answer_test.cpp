// How the headers of an answer to a request for a verse file are read: the request asks for the
// rest of a file part of which is here, and the answer may be the whole, the rest, an error, a
// text page, a part from elsewhere, or a file too long or of another length than before.
#include "reader/platform/audio/http_reply.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

// An answer whose headers are set by hand.
class HeadersOnly : public QNetworkReply {
public:
    // Each argument has a value that leaves its header out: 0 for the status, an empty array for
    // the type or range, a negative length. A row can thus describe an answer that lacks a header,
    // not one that carries it empty.
    HeadersOnly(int status, const QByteArray &contentType, const QByteArray &contentRange, qint64 length)
    {
        if (status != 0)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        // Set for every status, so the httpError rows can check that the reason is passed on.
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("Reason"));
        if (!contentType.isEmpty())
            setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        if (!contentRange.isEmpty())
            setRawHeader("Content-Range", contentRange);
        // Zero is a real length and is set, as in the redirect row; only a negative one means the
        // header is absent.
        if (length >= 0)
            setHeader(QNetworkRequest::ContentLengthHeader, length);
    }
    void abort() override { }

protected:
    // Only headers are under test, so there is never a body to read.
    qint64 readData(char *, qint64) override { return -1; }
};

TEST(FileAnswer, TheHeadersSayWhatTheAnswerBrings)
{
    constexpr qint64 kMost = 1000;
    struct Case {
        const char *name;
        int status;
        QByteArray contentType;
        QByteArray contentRange;
        qint64 length; // -1: no Content-Length
        // Bytes already here, which is also the offset where a 206 must start: with 300, "bytes
        // 300-599/600" is resumed, but "bytes 200-599/600" is wrongPlace.
        qint64 have;
        // Total learned from an earlier answer; empty when none is known, and then no row expects
        // changed.
        std::optional<qint64> knownTotal;
        FileAnswer::Kind kind;
        // The whole file's length, not this answer's: for a 206 it is the number after the slash,
        // and it stays empty when that is "*". "bytes 300-1000/1001" brings only 701 bytes, yet is
        // tooLarge because 1001 exceeds kMost.
        std::optional<qint64> total;
    };
    const Case cases[] = {
        {"no status yet", 0, {}, {}, -1, 0, {}, FileAnswer::Kind::notFinal, {}},
        {"a redirect", 302, {}, {}, 0, 0, {}, FileAnswer::Kind::notFinal, {}},
        {"missing", 404, "text/html", {}, 10, 0, {}, FileAnswer::Kind::httpError, {}},
        {"past the end", 416, {}, {}, 0, 700, 600, FileAnswer::Kind::httpError, {}},
        {"a portal's page", 200, "text/html; charset=utf-8", {}, 50, 0, {}, FileAnswer::Kind::textPage, {}},
        {"the whole file", 200, "audio/mpeg", {}, 600, 0, {}, FileAnswer::Kind::whole, 600},
        {"the whole file, its length unsaid", 200, "audio/mpeg", {}, -1, 0, {}, FileAnswer::Kind::whole, {}},
        {"the whole file asked from the middle", 200, "audio/mpeg", {}, 600, 300, {}, FileAnswer::Kind::whole, 600},
        {"the rest", 206, "audio/mpeg", "bytes 300-599/600", 300, 300, 600, FileAnswer::Kind::resumed, 600},
        {"the rest, its total unsaid",
         206,
         "audio/mpeg",
         "bytes 300-599/*",
         300,
         300,
         {},
         FileAnswer::Kind::resumed,
         {}},
        {"a part from elsewhere",
         206,
         "audio/mpeg",
         "bytes 200-599/600",
         400,
         300,
         {},
         FileAnswer::Kind::wrongPlace,
         {}},
        {"a part without its range", 206, "audio/mpeg", {}, 300, 300, {}, FileAnswer::Kind::wrongPlace, {}},
        {"too long", 200, "audio/mpeg", {}, kMost + 1, 0, {}, FileAnswer::Kind::tooLarge, kMost + 1},
        {"the rest of one too long",
         206,
         "audio/mpeg",
         "bytes 300-1000/1001",
         701,
         300,
         {},
         FileAnswer::Kind::tooLarge,
         kMost + 1},
        {"another length than before", 200, "audio/mpeg", {}, 700, 300, 600, FileAnswer::Kind::changed, 700},
        {"the rest of another length", 206, "audio/mpeg", "bytes 300-699/700", 400, 300, 600, FileAnswer::Kind::changed,
         700},
    };
    for (const Case &c : cases) {
        HeadersOnly reply(c.status, c.contentType, c.contentRange, c.length);
        const FileAnswer answer = readFileAnswer(reply, c.have, c.knownTotal, kMost);
        EXPECT_EQ(answer.kind, c.kind) << c.name;
        // The total is not compared for these two kinds, so their rows leave it empty even where a
        // length was sent.
        if (answer.kind != FileAnswer::Kind::notFinal && answer.kind != FileAnswer::Kind::httpError) {
            EXPECT_EQ(answer.total, c.total) << c.name;
        }
        if (answer.kind == FileAnswer::Kind::httpError) {
            EXPECT_EQ(answer.status, c.status) << c.name;
            EXPECT_EQ(answer.reason, QStringLiteral("Reason")) << c.name;
        }
    }
}

TEST(FileAnswer, ARequestAsksForTheRestOnlyWhenPartIsHere)
{
    const QUrl address(QStringLiteral("https://example.org/data/a/001001.mp3"));
    const QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // With nothing here the header must be absent altogether, so that the request is a plain one
    // for the whole file.
    EXPECT_FALSE(fileRequest(address, tls, 0).hasRawHeader("Range"));
    // Offsets count from 0: with 1234 bytes here, 0 to 1233, the next one wanted is 1234. The open
    // end asks for all that follows, whatever the total.
    EXPECT_EQ(fileRequest(address, tls, 1234).rawHeader("Range"), QByteArray("bytes=1234-"));
    // This policy lets Qt follow redirects, but not from https to plain http.
    EXPECT_EQ(fileRequest(address, tls, 0).attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::NoLessSafeRedirectPolicy));
}

} // namespace
