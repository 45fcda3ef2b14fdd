#include "platform/app/SessionBus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SessionBusTest, BusNamesFollowTheSignature)
{
    EXPECT_EQ(SessionBus::NameForSignature("application/x-vnd.Corvane-Lumora"),
              "io.lumora.app.x_vnd.corvane_lumora");
    EXPECT_EQ(SessionBus::NameForSignature("application/x-Corvane.LumoraSettings"),
              "io.lumora.app.x_corvane.lumorasettings");
    EXPECT_EQ(SessionBus::NameForSignature("Application/X-VND.Corvane-Lumora"),
              SessionBus::NameForSignature("application/x-vnd.Corvane-Lumora"))
        << "signatures are case-insensitive, so their names are too";
    EXPECT_EQ(SessionBus::NameForSignature("application/9lives..x"), "io.lumora.app._9lives.x")
        << "no element may start with a digit or be empty";
    EXPECT_EQ(SessionBus::NameForSignature(""), "");
    EXPECT_EQ(SessionBus::NameForSignature("application/"), "");
    EXPECT_EQ(SessionBus::NameForSignature(nullptr), "");
    EXPECT_EQ(SessionBus::NameForSignature(("application/" + std::string(300, 'a')).c_str()), "");
    EXPECT_EQ(SessionBus::PathForName("io.lumora.app.x_vnd.corvane_lumora"),
              "/io/lumora/app/x_vnd/corvane_lumora");
}

TEST(SessionBusTest, FileUrisRoundTripEveryByteOfAPath)
{
    const std::string path = "/home/user/Wörterbuch 100%#?&+;.dict";
    const std::string uri = SessionBus::UriForPath(path);
    EXPECT_EQ(uri, "file:///home/user/W%C3%B6rterbuch%20100%25%23%3F%26%2B%3B.dict");
    std::string back;
    ASSERT_TRUE(SessionBus::PathForUri(uri.c_str(), &back));
    EXPECT_EQ(back, path);
    ASSERT_TRUE(SessionBus::PathForUri("file://localhost/tmp/a%2fb", &back));
    EXPECT_EQ(back, "/tmp/a/b");
}

TEST(SessionBusTest, UrisThatNameNoLocalFileAreRefused)
{
    const char* refused[] = {
        "http://example.invalid/x", // another scheme
        "file://otherhost/tmp/x",   // another machine
        "file:relative",            // no authority
        "file://",                  // no path
        "file:///tmp/%00hidden",    // a zero byte would cut the path short
        "file:///tmp/%4",           // cut-off escape
        "file:///tmp/%",            // cut-off escape
        "file:///tmp/%zz",          // not hexadecimal
        "/tmp/plain-path",          // not a URI
    };
    for (const char* uri : refused) {
        std::string path = "untouched";
        EXPECT_FALSE(SessionBus::PathForUri(uri, &path)) << uri;
        EXPECT_EQ(path, "untouched") << uri;
    }
    std::string path;
    EXPECT_FALSE(SessionBus::PathForUri(nullptr, &path));
}

} // namespace
