#pragma once
#include <string>
#include <vector>

#include "xml/xml_document.h"

// UTF-16 text from ASCII/UTF-8 for readable expectations.
std::u16string U(const std::string& s);
std::string A(const std::u16string& s);

// One line per element in document order: depth, start, length, start tag
// and end tag length, name. Two documents with equal outlines index the
// same elements (record numbers aside).
std::string Outline(const CXmlDocument& doc);

// Checks the links of the index (parents, rings, first-child flags) and
// returns an empty string when they hold.
std::string CheckLinks(const CXmlDocument& doc);
