// Loads, parses and walks a large document shaped like many profiles, with
// this document class and with pugixml on the same bytes, and prints both
// throughputs and their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <string>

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
  std::string path;
  Fixture() {
    bytes = MakeProfiles(32u << 20);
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

double pavoSeconds = 0, pugiSeconds = 0;

size_t WalkPavo(CXmlDocument& doc) {
  size_t sum = 0;
  doc.ResetPosition();
  for (;;) {
    if (doc.FindElement()) {
      sum += doc.GetAttribute(u"ID").size();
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

void BM_Pavo_LoadParseWalk(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    CXmlDocument doc;
    CXmlDocument::LoadFile(f.path, doc.documentText, doc.flags, doc.resultLog);
    doc.ParseDocument();
    benchmark::DoNotOptimize(WalkPavo(doc));
    double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (pavoSeconds == 0 || sec < pavoSeconds) pavoSeconds = sec;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_Pugi_LoadParseWalk(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    pugi::xml_document doc;
    doc.load_file(f.path.c_str());
    benchmark::DoNotOptimize(WalkPugi(doc));
    double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (pugiSeconds == 0 || sec < pugiSeconds) pugiSeconds = sec;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_Pavo_ParseOnly(benchmark::State& state) {
  Fixture& f = Data();
  CXmlDocument doc;
  std::u16string log;
  int flags = 0;
  CXmlDocument::LoadFile(f.path, doc.documentText, flags, log);
  for (auto _ : state) benchmark::DoNotOptimize(doc.ParseDocument());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_Pugi_ParseOnly(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(f.bytes.data(), f.bytes.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// 10 MB of nested start tags that no end tag closes.
void BM_Pavo_NestedUnclosed(benchmark::State& state) {
  std::u16string text;
  text.reserve(10u << 20);
  while (text.size() + 3 <= (10u << 20)) text += u"<a>";
  CXmlDocument doc;
  for (auto _ : state) {
    doc.documentText = text;
    doc.resultLog.clear();
    benchmark::DoNotOptimize(doc.ParseDocument());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Pavo_NestedUnclosed)->Unit(benchmark::kMillisecond);
// Best of several runs each: the ratio is printed from the fastest.
BENCHMARK(BM_Pavo_LoadParseWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pugi_LoadParseWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pavo_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugi_ParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (pavoSeconds > 0 && pugiSeconds > 0) {
    double mb = static_cast<double>(Data().bytes.size()) / (1 << 20);
    std::printf("\nload+parse+walk of %.1f MB, best run: CXmlDocument %.0f MB/s, pugixml %.0f MB/s, time ratio %.2fx\n", mb,
                mb / pavoSeconds, mb / pugiSeconds, pavoSeconds / pugiSeconds);
  }
  return 0;
}
