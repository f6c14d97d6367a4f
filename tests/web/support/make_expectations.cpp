// Writes what the browser tests expect of the game, taken from the game itself: the first draws
// of its generator from its first seed, and the shown fields that tell each phase of a game
// apart, as a session played to that phase shows them. Asked, it scores a guess as the game
// does. Built and run with the site (under node for a WebAssembly build).
//   make_expectations <expectations.json> [COMMAND...]   COMMAND runs this tool again (recorded)
//   make_expectations score GUESS SECRET                  prints "DIGITS PLACES"
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/RandomSource.h"
#include "core/Secrets.h"
#include "core/TRUtamaState.h"
#include "support/FakeFrontEnd.h"
#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/RecordView.h"
#include "window/Session.h"

namespace bempo {

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The guess scored against the secret by the game's own handler, in a game just started.
int Score(const std::string& guess, const std::string& secret) {
  if (secret.size() != 4) return 1;
  TRUtamaState state;
  test::FakeWindow window;
  SiapSiap(state, window);
  AksiClick(state, window);
  for (auto [digit, c] : {std::pair{&state.D1, secret[0]}, std::pair{&state.D2, secret[1]},
                          std::pair{&state.D3, secret[2]}, std::pair{&state.D4, secret[3]}}) {
    digit->Caption = std::string(1, c);
  }
  state.Tebakan.Text = guess;
  T2Click(state, window);
  std::printf("%s %s\n", state.AngkaBenar.Caption.c_str(), state.PosisiBenar.Caption.c_str());
  return 0;
}

// The fields of the record that tell a phase: the Enabled flags and the captions that change,
// but the level group's flag, which a phase reached another way may have otherwise.
std::string PhaseFields(const TRUtamaState& state) {
  std::vector<std::pair<std::string, std::string>> controls;
  for (const ShownField& field : ShownFields(state)) {
    const bool caption =
        field.Property == "Caption" && (field.Control == "Aksi" || field.Control == "mp");
    if ((field.Property != "Enabled" || field.Control == "Gaya") && !caption) continue;
    const std::string row = Quoted(field.Property) + ": " + Quoted(field.Value);
    if (!controls.empty() && controls.back().first == field.Control) {
      controls.back().second += ", " + row;
    } else {
      controls.emplace_back(std::string(field.Control), row);
    }
  }
  std::string out;
  for (const auto& [control, rows] : controls) {
    out += (out.empty() ? "" : ", ") + Quoted(control) + ": {" + rows + "}";
  }
  return "{" + out + "}";
}

int Write(const char* path, const std::vector<std::string>& command) {
  std::string json = "{\n  \"draws\": {";
  // The title's colour is drawn below the window's own colour.
  const std::uint32_t bound = TRUtamaState{}.RUtama.Color;
  RandomSource random;
  json += Quoted(std::to_string(bound)) + ": [";
  for (int i = 0; i < 8; ++i) json += (i ? ", " : "") + std::to_string(random.Draw(bound));
  json += "]},\n  \"phases\": [\n";

  // Each phase as the page's tests name it, reached by a session as a player reaches it.
  test::FakeFrontEnd frontEnd;
  struct Reached {
    test::Phase Phase;
    const char* Name;
    std::string Fields;
  };
  std::vector<Reached> phases;
  const auto reached = [&](test::Phase phase, const char* name, const Session& session) {
    phases.push_back({phase, name, PhaseFields(session.State())});
    return test::PhaseOf(session.State()) == phase;
  };
  bool ok = true;
  {
    Session session(frontEnd, "bempo");
    session.Created();
    session.Activated();
    ok &= reached(test::Phase::NoGame, "no game", session);
    session.Clicked(Control::T1);
    ok &= reached(test::Phase::SecretDrawn, "secret drawn", session);
  }
  {
    Session session(frontEnd, "bempo");
    session.Created();
    session.Clicked(Control::Aksi);
    ok &= reached(test::Phase::Running, "running", session);
    const TRUtamaState& s = session.State();
    frontEnd.guess = s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
    session.Clicked(Control::T2);
    ok &= reached(test::Phase::Won, "won", session);
  }
  {
    Session session(frontEnd, "bempo");
    session.Created();
    session.Clicked(Control::Aksi);
    frontEnd.guess = std::string(secret::kRevealWord);
    session.Clicked(Control::T2);
    ok &= reached(test::Phase::Revealed, "revealed", session);
  }
  {
    Session session(frontEnd, "bempo");
    session.Created();
    session.Clicked(Control::Aksi);
    session.Clicked(Control::Aksi);
    ok &= reached(test::Phase::BetweenGames, "between games", session);
  }
  if (!ok) {
    std::fprintf(stderr, "make_expectations: a session did not reach the phase wanted\n");
    return 1;
  }
  for (std::size_t i = 0; i < phases.size(); ++i) {
    json += std::string("    {\"name\": ") + Quoted(phases[i].Name) +
            ", \"fields\": " + phases[i].Fields + "}" + (i + 1 < phases.size() ? ",\n" : "\n");
  }
  json += "  ],\n  \"score\": [";
  for (std::size_t i = 0; i < command.size(); ++i) json += (i ? ", " : "") + Quoted(command[i]);
  json += "]\n}\n";

  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace

}  // namespace bempo

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "score") return bempo::Score(args[1], args[2]);
  if (args.empty()) {
    std::fprintf(stderr, "usage: make_expectations <expectations.json> [COMMAND...]\n");
    return 2;
  }
  return bempo::Write(args[0].c_str(), {args.begin() + 1, args.end()});
}
