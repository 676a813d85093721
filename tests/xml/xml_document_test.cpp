/*
 * Smoke test: a single empty element parses as a well-formed document.
 */
#include "xml/xml_document.h"
#include <gtest/gtest.h>
TEST(Xml, Builds) { CXmlDocument d(u"<a/>"); EXPECT_TRUE(d.IsDocumentWellFormed()); }
