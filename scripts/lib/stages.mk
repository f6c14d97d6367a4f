# A whole run of scripts/test: make -j runs the stages side by side, each as scripts/lib/timed
# runs it (its output in build/logs/STAGE.log). A prerequisite here is an order, not a need:
# the builds of core and qt, and of sanitize and wasm, take turns; the release check comes when
# the stages that build its first copy (the package in qt's tree, the Windows packages in
# windows', the site in browsers') and its second copy (release-copy) have ended; the fuzz
# targets run last: four sanitized processes at once would load the machine under the
# window tests, whose timers and real displays want it quiet.
STAGES := core qt sanitize wasm windows browsers release-copy release fuzz

.PHONY: all $(STAGES)
all: fuzz
qt: core
wasm: sanitize
release: qt windows browsers release-copy wasm
fuzz: release

$(STAGES):
	@scripts/lib/timed $@
