// The strict reader's XML declaration: what each opening of a document gives.
#include "settings/StrictXml.h"

#include <gtest/gtest.h>

#include <string>

using vesk::settings::StrictXml;

namespace
{
bool reads(const std::string& text)
{
    return StrictXml::parse(text.data(), text.size(), StrictXml::Limits{}) != nullptr;
}
} // namespace

TEST(StrictXml, TheDeclarationIsTheXmlTargetFollowedBySpaceOrItsEnd)
{
    const struct
    {
        const char* opening;
        bool read;
    } cases[] = {
        {"", true},
        {R"(<?xml version="1.0" encoding="UTF-8"?>)", true},
        {"\xef\xbb\xbf<?xml version=\"1.0\"?>", true},
        {"<?xml\tversion=\"1.0\"?>\n", true},
        {"<?xml\r\nversion=\"1.0\" ?>", true},
        {"<?xml ?>", true},
        {"<?xml?>", true}, // written by no one, but read so far: it stays readable
        {"<?xmlx?>", false},
        {"<?xml>", false},
        {"<?xml version=\"1.0\">", false},
        {"<?xml version=\"1.0\"?", false},
        {"<?x?>", false},
        {R"(<!-- c --><?xml version="1.0"?>)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reads(std::string(c.opening) + "<ROOT a=\"1\"/>"), c.read) << c.opening;
}
