// 1,000 models of 10 links, each stepped 1,000 times as a drawn frame would step it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Ombrix/ombrix2d/gmModel2dLogic.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

const int kModels = 1000;
const int kLinks = 10;
const int kUpdates = 1000;

// A chain of ten links, every other one driven by a looping or turning track.
std::string TenLinkModel() {
  std::string links;
  // Builds from the inside out: L9 first, then each lower number wrapped round it, so L0 ends as
  // the outermost.
  for (int i = kLinks - 1; i >= 0; --i) {
    std::string link = "<L Name=\"L" + std::to_string(i) + "\" Type=\"Image\" Pos=\"4,0\" iRot=\"5\">";
    links = link + links + "</L>";
  }
  // Only the top-level element needs a name beginning with Link; nested ones are links whatever
  // their name. The text ends in "L>", so the closing L is at size - 2, measured after the first
  // replacement has lengthened the string.
  links.replace(1, 1, "Link");
  links.replace(links.size() - 2, 1, "Link");
  std::string body =
      links +
      "<Track Name=\"a\" CycleType=\"loop\"><K Time=\"0\" iScale=\"1,1\"/>"
      "<K Time=\"400\" iPos=\"10,0\" iRot=\"40\" iScale=\"1,1\"/><K Time=\"800\" iScale=\"1,1\"/></Track>"
      "<Track Name=\"b\" CycleType=\"turn_back\"><K Time=\"0\" iScale=\"1,1\"/>"
      "<K Time=\"600\" iPos=\"0,5\" iRot=\"-30\" iScale=\"1.5,1.5\"/></Track><Action Name=\"run\">";
  // Fills the Action still open at the end of body: L0, L4 and L8 take track a, L2 and L6 track b.
  for (int i = 0; i < kLinks; i += 2)
    body += "<B Name=\"L" + std::to_string(i) + "\" BindTrack=\"" + (i % 4 ? "b" : "a") + "\"/>";
  return "<Vumo>" + body + "</Action></Vumo>";
}

void BM_ModelUpdates(benchmark::State& state) {
  testsupport::TempDir dir;
  std::string path = dir.file("ten.2dm");
  testsupport::WriteFile(path, TenLinkModel());
  std::vector<std::unique_ptr<vq::CModel2d>> models;
  for (int i = 0; i < kModels; ++i) {
    // Loading and starting happen before the timed loop, so only update is measured.
    models.emplace_back(new vq::CModel2d(path.c_str()));
    models.back()->play_action("run", 0, nullptr, nullptr, 1, false);
  }
  for (auto _ : state) {
    for (int u = 0; u < kUpdates; ++u) {
      for (auto& model : models) model->update(33);
    }
  }
  // One iteration makes 1,000 * 1,000 = 1,000,000 updates.
  state.counters["updates/s"] =
      benchmark::Counter(double(kModels) * kUpdates, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ModelUpdates)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
