# The stages of scripts/test: what each needs installed, what it runs, and how a whole run lays
# them out side by side. Sourced after common.sh, from the project root.

BEMPO_STAGES=(core qt sanitize fuzz wasm windows browsers release)
BEMPO_ENGINES=(chromium firefox webkit)

# A whole run: each lane runs its stages one after the other, the lanes side by side. The
# builds share the two cores at a low priority (quiet_build); the browsers and Wine mostly wait
# on a display, so they go beside them and keep their pace. The windows lane is the longest
# (its random walk), so its build goes first and nothing follows it. release-copy builds the
# release's second copy.
BEMPO_LANES=("windows" "core qt" "sanitize wasm" "browsers" "release-copy")
# Then, when every lane has ended: the release check, whose first copy the lanes have built
# (the package in qt, the Windows packages in windows, the site in browsers), and whose second
# copy release-copy has; and the fuzz targets, which run for a fixed time and so find the most
# with the cores to themselves.
BEMPO_LAST_STAGES=(release fuzz)

# stage_known NAME: whether NAME is a stage (browsers:ENGINE included).
stage_known() {
  local stage=$1 known
  case $stage in
    browsers:*)
      for known in "${BEMPO_ENGINES[@]}"; do [ "${stage#browsers:}" = "$known" ] && return 0; done
      return 1
      ;;
  esac
  for known in "${BEMPO_STAGES[@]}"; do [ "$stage" = "$known" ] && return 0; done
  return 1
}

# stage_packages STAGE: the Debian packages the stage needs, one a line.
stage_packages() {
  case ${1%%:*} in
    core) printf '%s\n' "${BEMPO_CORE_PACKAGES[@]}" ;;
    qt | sanitize) printf '%s\n' "${BEMPO_BUILD_PACKAGES[@]}" "${BEMPO_TEST_PACKAGES[@]}" ;;
    fuzz) printf '%s\n' "${BEMPO_FUZZ_PACKAGES[@]}" ;;
    wasm) printf '%s\n' "${BEMPO_WEB_PACKAGES[@]}" "${BEMPO_WASM_TEST_PACKAGES[@]}" ;;
    windows) printf '%s\n' "${BEMPO_WINDOWS_PACKAGES[@]}" "${BEMPO_WINDOWS_TEST_PACKAGES[@]}" ;;
    browsers) printf '%s\n' "${BEMPO_WEB_PACKAGES[@]}" "${BEMPO_WEB_TEST_PACKAGES[@]}" ;;
    release)
      printf '%s\n' "${BEMPO_BUILD_PACKAGES[@]}" "${BEMPO_PACKAGE_PACKAGES[@]}" \
        "${BEMPO_WEB_PACKAGES[@]}" "${BEMPO_WINDOWS_PACKAGES[@]}" "${BEMPO_RELEASE_PACKAGES[@]}"
      ;;
  esac
  # The stages whose test trees compile through the cache (cached_compilers, stage_wasm).
  case ${1%%:*} in
    core | qt | sanitize | fuzz | wasm | windows) printf '%s\n' "${BEMPO_CACHE_PACKAGES[@]}" ;;
  esac
}

# stage_install STAGE: installs what the stage is missing.
stage_install() {
  local packages
  mapfile -t packages < <(stage_packages "$1" | sort -u)
  ensure_packages "${packages[@]}"
  case $1 in browsers*) stage_install_npm ;; esac
}

# Debian's npm only where node came without one (NodeSource's nodejs brings its own).
stage_install_npm() {
  command -v npm >/dev/null || ensure_packages npm
}

bempo_jobs() {
  echo "${BEMPO_JOBS:-$(nproc)}"
}

# quiet_build COMMAND...: a build at a low priority, so that the tests waiting on a display, on
# Wine or on a browser beside it run at their own pace, and the build takes the CPU they leave.
quiet_build() {
  (
    renice -n 10 -p "$BASHPID" >/dev/null
    "$@"
  )
}

# cached_compilers: CMake's options that compile a test tree through ccache (when installed), so
# that a later run, in this clone or another on this machine, compiles again only what changed.
# Paths under the clone are made relative first, and the build folder is left out of the hash,
# so that clones in other places share it. The release's trees never use it: each of its two
# copies is compiled from nothing.
export CCACHE_BASEDIR=$BEMPO_ROOT CCACHE_NOHASHDIR=true
# Two kinds of option name the clone's place without changing what is compiled, once paths are
# relative: Qt Test's folders for QFINDTESTDATA (which no test uses), and the Windows tree's
# file-prefix maps (its root mapped to ".").
export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=* -ffile-prefix-map=*"
cached_compilers() {
  command -v ccache >/dev/null || return 0
  echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
}

configure_host() {
  # shellcheck disable=SC2046 # options, one a word
  cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=Debug $(cached_compilers) "$@" >/dev/null
}

# The host tests share build/test: the core stage configures it without the desktop, the qt
# stage with it, and the core's objects serve both (their flags are the same).
host_options=(-DBEMPO_BUILD_TESTS=ON -DBEMPO_VALGRIND=ON -DBEMPO_REQUIRE_CHECK_TOOLS=ON)
# The Windows packages and the Debian package are checked as the release ships them, in the
# trees scripts/release builds them in.
windows_release=build/windows-release
package_release=build/release

stage_core() {
  configure_host -B build/test "${host_options[@]}" -DBEMPO_DESKTOP=OFF -DBEMPO_BUILD_BENCH=OFF
  quiet_build cmake --build build/test -j "$(bempo_jobs)"
  ctest --test-dir build/test --output-on-failure -j "$(bempo_jobs)" -L '^core$'
}

stage_qt() {
  configure_host -B build/test "${host_options[@]}" -DBEMPO_DESKTOP=ON -DBEMPO_BUILD_BENCH=ON \
    -DBEMPO_PACKAGE_BUILD_DIR="$BEMPO_ROOT/$package_release"
  quiet_build cmake --build build/test -j "$(bempo_jobs)"
  ctest --test-dir build/test --output-on-failure -j "$(bempo_jobs)" -LE '^core$'
}

stage_sanitize() {
  configure_host -B build/asan -DBEMPO_BUILD_TESTS=ON -DBEMPO_SANITIZE=ON \
    -DBEMPO_REQUIRE_CHECK_TOOLS=ON
  quiet_build cmake --build build/asan -j "$(bempo_jobs)"
  ctest --test-dir build/asan --output-on-failure -j "$(bempo_jobs)"
}

# The fuzz targets need neither the desktop nor the tests; they run all at once, each for its
# own BEMPO_FUZZ_SECONDS.
stage_fuzz() {
  configure_host -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DBEMPO_FUZZ=ON -DBEMPO_DESKTOP=OFF \
    -DBEMPO_BUILD_TESTS=OFF -DBEMPO_BUILD_BENCH=OFF -DBEMPO_FUZZ_SECONDS="${BEMPO_FUZZ_SECONDS:-30}"
  quiet_build cmake --build build/fuzz -j "$(bempo_jobs)" --target bempo_fuzzers
  ctest --test-dir build/fuzz --output-on-failure -L '^fuzz$' -j 64
  cat build/fuzz/fuzz/*.run/summary.txt
}

# The core, handler and soak tests once more in WebAssembly, which is 32-bit, under node.
stage_wasm() {
  emscripten_environment
  # Emscripten's clang through the same compiler cache as the other test trees.
  if command -v ccache >/dev/null; then export EM_COMPILER_WRAPPER=ccache; fi
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBEMPO_DESKTOP=OFF \
    -DBEMPO_BUILD_TESTS=ON -DBEMPO_BUILD_BENCH=OFF >/dev/null
  quiet_build cmake --build build/wasm -j "$(bempo_jobs)" --target core_tests secrets_tests \
    handler_tests soak_tests
  ctest --test-dir build/wasm --output-on-failure -j "$(bempo_jobs)" -R '_wasm$'
}

# The Windows edition: every test of the cross build (the same tests as the host's, the
# window's, the check of bempo.exe's imports) under Wine; beside them, the packages as the
# release ships them, the zip's contents and the installer's round trip.
stage_windows() {
  local build=build/windows version release=$windows_release tests
  # shellcheck disable=SC2046 # options, one a word
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBEMPO_DESKTOP=OFF -DBEMPO_BUILD_TESTS=ON $(cached_compilers) \
    >/dev/null
  cmake --build "$build" -j "$(bempo_jobs)"
  # The tests (the random walk the longest) mostly wait on Wine and their displays: the
  # packages are built and checked meanwhile, each in prefixes and on displays of their own.
  ctest --test-dir "$build" --output-on-failure -j "$(bempo_jobs)" >"$build/ctest.log" 2>&1 &
  tests=$!
  # shellcheck disable=SC2064 # the tests' process, as it is now
  trap "kill $tests 2>/dev/null || true" EXIT
  quiet_build scripts/windows build "$release"
  version=$(bempo_version)
  packaging/windows/tests/check-zip.sh "$release/bempo-$version-windows.zip" "$release/bempo.exe"
  packaging/windows/tests/install-uninstall.sh "$release/bempo-$version-setup.exe" \
    "$release/bempo-$version-windows.zip"
  # The installer's Finish page starts the game as the signed-in user, not as its own child.
  packaging/windows/tests/finish-page.sh "$release/bempo-$version-setup.exe" \
    build/windows/finish-prefix
  if ! wait "$tests"; then
    cat "$build/ctest.log"
    return 1
  fi
  trap - EXIT
  cat "$build/ctest.log"
}

# The site as scripts/web build makes it, played in the browsers (all three side by side, or
# the one named).
stage_browsers() {
  local engine=${1:-}
  quiet_build build_web_site
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  (cd tests/web && node run.js ${engine:+"$engine"})
}

# The release, and the same release built a second time in another tree under other settings,
# compared byte for byte. After the other stages, scripts/release finds its trees built, and in a
# whole run release-copy has built the second copy.
stage_release() {
  scripts/release
  tests/release/reproducible.sh "build/release/$(bempo_version)"
}

# The release's second copy alone (a whole run's lane of its own), at a build's priority.
stage_release-copy() {
  quiet_build tests/release/reproducible.sh --second-only
}

# cpu_seconds: the children's user and system time from bash's `times` on stdin (its second
# line: "1m2.5s 0m3.1s"), as whole seconds.
cpu_seconds() {
  awk 'function secs(t, p) { split(t, p, /[ms]/); return p[1] * 60 + p[2] }
    NR == 2 { printf "%d\n", secs($1) + secs($2) }'
}

# run_stage STAGE: runs it in a bash of its own, so that its first failing command ends it. (In
# a subshell, `set -e` would do nothing here: every caller tests the stage's status, and bash
# ignores -e anywhere inside a command whose status is tested.)
run_stage() {
  bash -c 'set -euo pipefail
    source "$0/scripts/lib/common.sh"
    source "$BEMPO_ROOT/scripts/lib/stages.sh"
    cd "$BEMPO_ROOT"
    case $1 in
      browsers:*) stage_browsers "${1#browsers:}" ;;
      *) "stage_$1" ;;
    esac' "$BEMPO_ROOT" "$1"
}

# run_all: runs every lane in the background, then the last stages, each stage's output in
# build/logs/STAGE.log; prints a line as each stage starts and ends, then a table. Fails if any
# stage failed, after the end of each failed stage's log and the command that repeats it.
run_all() {
  local logs=build/logs lane started=$SECONDS failed=() stage result seconds
  rm -rf "$logs"
  mkdir -p "$logs"
  # run_lane STAGE...: the stages one after the other.
  run_lane() {
    local stage begun
    for stage in "$@"; do
      begun=$SECONDS
      printf '[%4d s] %-9s started\n' $((SECONDS - started)) "$stage"
      if (
        run_stage "$stage"
        status=$?
        # The CPU the stage's processes used (those it waited for): the second line of `times`
        # (not in a pipe, whose subshell would count nothing).
        times >"$logs/$stage.cpu"
        exit $status
      ) >"$logs/$stage.log" 2>&1 </dev/null; then
        result=passed
      else
        result=FAILED
      fi
      echo "$result $((SECONDS - begun)) $(cpu_seconds <"$logs/$stage.cpu")" >"$logs/$stage.result"
      printf '[%4d s] %-9s %s in %d s\n' $((SECONDS - started)) "$stage" "$result" \
        $((SECONDS - begun))
    done
  }
  for lane in "${BEMPO_LANES[@]}"; do
    # shellcheck disable=SC2086 # a lane is its stages' names
    run_lane $lane &
  done
  wait
  run_lane "${BEMPO_LAST_STAGES[@]}"

  echo
  echo "stage      result  seconds  CPU s (user + system)"
  for stage in ${BEMPO_LANES[*]} "${BEMPO_LAST_STAGES[@]}"; do
    read -r result seconds cpu <"$logs/$stage.result" 2>/dev/null || { result=missing seconds=0 cpu=0; }
    printf '%-10s %-7s %7d  %5d\n' "$stage" "$result" "$seconds" "$cpu"
    [ "$result" = passed ] || failed+=("$stage")
  done
  times >"$logs/all.cpu"
  echo "all stages: $((SECONDS - started)) s, CPU $(cpu_seconds <"$logs/all.cpu") s"
  # What each stage counted: ctest's totals, the fuzzers' runs, the browsers' total, the release.
  for stage in ${BEMPO_LANES[*]} "${BEMPO_LAST_STAGES[@]}"; do
    # (A stage with none of these lines, release-copy, is no failure.)
    { grep -hE '^([0-9]+% tests passed|[0-9]+ passed, [0-9]+ failed$|fuzz_|The release is)' \
      "$logs/$stage.log" 2>/dev/null || true; } | sed "s/^/$stage: /"
  done
  [ ${#failed[@]} -eq 0 ] && return 0
  for stage in "${failed[@]}"; do
    echo
    echo "==== stage $stage FAILED; the end of $logs/$stage.log:"
    tail -n 120 "$logs/$stage.log"
    echo "==== repeat it alone: scripts/test ${stage%-copy}"
  done
  return 1
}
