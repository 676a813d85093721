// Loads, parses and walks a large document shaped like many profiles, and
// parses 10 MB of nested start tags that no end tag closes, with this
// document class and with pugixml on the same bytes, and prints each time
// ratio. Both sides keep their memory between runs (one document each,
// pugixml parsing in place in a buffer of its own that is reused, and the
// process keeping what either frees instead of handing it back to the
// system), so neither pays for fresh pages the other does not; each side turns the same bytes
// into its own working text (UTF-16 here, a copy for pugixml's in-place
// parse); walks read attribute values as views on both sides.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "xml/xml_document.h"

namespace {

std::string MakeProfiles(size_t targetBytes) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Profiles>\r\n";
  auto list = [&](int items) {
    if (!items) {
      s += "<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" "
           "PlayMode=\"0\"/>\r\n";
      return;
    }
    s += "<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"2\" Cycles=\"3\" IsAutoInterval=\"1\" Delay=\"30\" "
         "PlayMode=\"1\">\r\n";
    for (int i = 0; i < items; ++i) {
      s += "<x ID=\"" + std::to_string(i) + "\" t1=\"&lt;" + std::to_string(10 * i) + " ms&gt; Ctrl&amp;Caps\">\r\n";
      s += "<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" "
           "PlayMode=\"0\"/>\r\n</x>\r\n";
    }
    s += "</List>\r\n";
  };
  int profile = 0;
  while (s.size() < targetBytes) {
    s += "<PAVO>\r\n";
    for (const char* sec : {"PredefinedCombo", "PredefinedMacro", "PredefinedEmu"}) {
      s += std::string("<") + sec + ">\r\n";
      list(3);
      s += std::string("</") + sec + ">\r\n";
    }
    s += "<BackgroundLightSettings>\r\n";
    for (int i = 1; i <= 87; ++i)
      s += "<AREA ID=\"" + std::to_string(i) + "\" Red=\"" + std::to_string((i * 7 + profile) % 256) +
           "\" Green=\"12\" Blue=\"255\"/>\r\n";
    s += "</BackgroundLightSettings>\r\n<CurrentSettings>\r\n";
    for (int key = 1; key <= 87; ++key)
      for (int layer = 0; layer < 2; ++layer) {
        s += "<KEY ID=\"" + std::to_string(key) + "\" Level=\"" + std::to_string(layer) + "\" Mode=\"" +
             std::to_string(key % 9) + "\" HWCode=\"" + std::to_string(key + 3) + "\">\r\n<ComboKey>\r\n";
        list(key % 5 == 0 ? 2 : 0);
        s += "</ComboKey>\r\n</KEY>\r\n";
      }
    s += "</CurrentSettings>\r\n</PAVO>\r\n";
    ++profile;
  }
  s += "</Profiles>\r\n";
  return s;
}

struct Fixture {
  std::string bytes;
  std::string nested;  // 10 MB of "<a>"
  std::string path;
  Fixture() {
    bytes = MakeProfiles(32u << 20);
    while (nested.size() + 3 <= (10u << 20)) nested += "<a>";
    char tmpl[] = "/tmp/pavo_bench_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    path = tmpl;
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~Fixture() { unlink(path.c_str()); }
};

Fixture& Data() {
  static Fixture f;
  return f;
}

std::map<std::string, double> best;  // fastest run of each benchmark, seconds

struct Timer {
  const char* key;
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  ~Timer() {
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto [it, added] = best.emplace(key, s);
    if (!added) it->second = std::min(it->second, s);
  }
};

size_t WalkPavo(CXmlDocument& doc) {
  static constexpr std::u16string_view kId[] = {u"ID"};
  size_t sum = 0;
  doc.ResetPosition();
  std::u16string_view id;
  for (;;) {
    if (doc.FindElement()) {
      doc.GetRawAttributesAt(doc.currentPos, kId, &id, 1);
      sum += id.size();
      doc.IntoElement();
    } else if (!doc.OutOfElement()) {
      break;
    }
  }
  return sum;
}

size_t WalkPugi(const pugi::xml_node& root) {
  size_t sum = 0;
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_element) sum += std::strlen(n.attribute("ID").value());
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent() == root ? pugi::xml_node() : n.parent();
    if (n) n = n.next_sibling();
  }
  return sum;
}

// The file's bytes into buffer, as the document class reads a file.
bool ReadFile(const std::string& path, std::vector<char>& buffer) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  off_t size = ::lseek(fd, 0, SEEK_END);
  buffer.resize(static_cast<size_t>(size));
  size_t got = 0;
  while (got < buffer.size()) {
    ssize_t r = ::pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  return got == buffer.size();
}

void BM_Pavo_LoadParseWalk(benchmark::State& state) {
  Fixture& f = Data();
  CXmlDocument doc;
  size_t sum = 0;
  for (auto _ : state) {
    Timer t{"pavo load+parse+walk"};
    CXmlDocument::LoadFile(f.path, doc.documentText, doc.flags, doc.resultLog);
    doc.ParseDocument();
    benchmark::DoNotOptimize(sum = WalkPavo(doc));
  }
  state.counters["id_units"] = static_cast<double>(sum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_Pugi_LoadParseWalk(benchmark::State& state) {
  Fixture& f = Data();
  pugi::xml_document doc;
  std::vector<char> buffer;
  size_t sum = 0;
  for (auto _ : state) {
    Timer t{"pugixml load+parse+walk"};
    if (!ReadFile(f.path, buffer)) state.SkipWithError("read failed");
    doc.load_buffer_inplace(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(sum = WalkPugi(doc));
  }
  state.counters["id_units"] = static_cast<double>(sum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// The bytes in memory into the side's working text, then the parse.
void PavoParse(benchmark::State& state, const std::string& bytes, const char* key) {
  CXmlDocument doc;
  for (auto _ : state) {
    Timer t{key};
    doc.documentText.clear();
    pavo::text::decodeUtf8Append(bytes, doc.documentText);
    doc.resultLog.clear();
    benchmark::DoNotOptimize(doc.ParseDocument());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void PugiParse(benchmark::State& state, const std::string& bytes, const char* key) {
  pugi::xml_document doc;
  std::vector<char> buffer(bytes.size());
  for (auto _ : state) {
    Timer t{key};
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(doc.load_buffer_inplace(buffer.data(), buffer.size()).status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Pavo_ParseOnly(benchmark::State& state) { PavoParse(state, Data().bytes, "pavo parse"); }
void BM_Pugi_ParseOnly(benchmark::State& state) { PugiParse(state, Data().bytes, "pugixml parse"); }
void BM_Pavo_NestedUnclosed(benchmark::State& state) { PavoParse(state, Data().nested, "pavo nested"); }
void BM_Pugi_NestedUnclosed(benchmark::State& state) { PugiParse(state, Data().nested, "pugixml nested"); }

// Best of several runs each: the ratios are printed from the fastest.
BENCHMARK(BM_Pavo_LoadParseWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pugi_LoadParseWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pavo_NestedUnclosed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pugi_NestedUnclosed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pavo_ParseOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pugi_ParseOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the process: pugixml frees its nodes on every
  // load, this document keeps its index.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
  auto ratio = [](const char* what, const char* a, const char* b, double mb, double goal) {
    auto x = best.find(a), y = best.find(b);
    if (x == best.end() || y == best.end()) return;
    std::printf("%s of %.1f MB, best run: CXmlDocument %.1f ms, pugixml %.1f ms, time ratio %.2fx", what, mb,
                x->second * 1e3, y->second * 1e3, x->second / y->second);
    if (goal > 0) std::printf(" (goal %.0fx)", goal);
    std::printf("\n");
  };
  const double mb = static_cast<double>(Data().bytes.size()) / (1 << 20);
  ratio("load+parse+walk", "pavo load+parse+walk", "pugixml load+parse+walk", mb, 2);
  ratio("nested unclosed tags", "pavo nested", "pugixml nested", static_cast<double>(Data().nested.size()) / (1 << 20),
        3);
  ratio("parse from memory", "pavo parse", "pugixml parse", mb, 0);
  return 0;
}
