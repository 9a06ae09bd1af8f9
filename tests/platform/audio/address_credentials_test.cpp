#include "reader/platform/audio/address_credentials.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

// Every spelling of an address with a password that a user may give as the audio server: the
// password and the user name never show, the host does.
TEST(AddressCredentials, NoSpellingOfAnAddressShowsItsPassword)
{
    struct Case {
        const char *address;
        const char *shown;
    };
    const Case cases[] = {
        {"https://user:secret@mirror.example/", "https://***@mirror.example/"},
        {"https://user:se cret@mirror.example/", "https://***@mirror.example/"},
        {"https://user:se/cret@mirror.example/", "https://***@mirror.example/"},
        {"https://user:sec#ret@mirror.example/", "https://***@mirror.example/"},
        {"https://user:sec?ret@mirror.example/", "https://***@mirror.example/"},
        {"https://user:sec@ret@mirror.example/", "https://***@mirror.example/"},
        {"https://user:123#ret@mirror.example/", "https://***@mirror.example/"},
        {"user:secret@mirror.example/", "***@mirror.example/"},
        {"//user:secret@mirror.example/", "//***@mirror.example/"},
        {"https:/user:secret@mirror.example/", "https:/***@mirror.example/"},
        {"https:\\\\user:secret@mirror.example/", "https:\\\\***@mirror.example/"},
        {"http://user:secret@mirror.example/data/", "http://***@mirror.example/data/"},
        {"https://user:secret@mirror.example/a@b/", "https://***@mirror.example/a@b/"},
        {"https://mirror.example/", "https://mirror.example/"},
        {"not an address", "not an address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        const QString shown = withoutCredentials(QString::fromUtf8(c.address));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_FALSE(shown.contains("user") || shown.contains("cret") || shown.contains("123"));
    }
}

TEST(AddressCredentials, EveryAddressInATextIsMasked)
{
    struct Case {
        const char *text;
        const char *shown;
    };
    const Case cases[] = {
        {"Failed to open https://user:secret@a.example/x.mp3.", "Failed to open https://***@a.example/x.mp3."},
        {"http://u:p@a.example/1 and https://v:q@b.example/2", "http://***@a.example/1 and https://***@b.example/2"},
        {"open https://user:se cret@a.example/x failed", "open https://***@a.example/x failed"},
        {"from //user:secret@a.example/x", "from //***@a.example/x"},
        {"no address here", "no address here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textWithoutCredentials(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
    }
}

} // namespace
} // namespace lumara
