# The fuzz targets: fuzz/fuzz_<name>.cpp each, and for each the directories of
# the source tree whose files seed it besides fuzz/corpus/<name> and
# fuzz/regressions/<name>, and libFuzzer options of its own. Read by
# fuzz/CMakeLists.txt and by the test that replays the kept inputs
# (autotests/fuzz-regressions).
set(VEL_FUZZ_TARGETS mimedata netscape mozilla opera url manager xbel chromium firefox mozlz4 json)
set(VEL_FUZZ_SEEDS_mimedata autotests/samples/xbel autotests/samples/xbel-glib)
set(VEL_FUZZ_SEEDS_netscape autotests/samples/netscape)
set(VEL_FUZZ_SEEDS_mozilla fuzz/corpus/netscape autotests/samples/netscape)
set(VEL_FUZZ_SEEDS_opera autotests/samples/opera)
set(VEL_FUZZ_SEEDS_url autotests/samples/ie/msdiala-lab01-Favorites)
set(VEL_FUZZ_SEEDS_manager fuzz/corpus/mimedata autotests/samples/xbel autotests/samples/xbel-glib)
set(VEL_FUZZ_SEEDS_xbel fuzz/corpus/manager fuzz/corpus/mimedata autotests/samples/xbel autotests/samples/xbel-glib)
set(VEL_FUZZ_SEEDS_chromium autotests/samples/chromium)
set(VEL_FUZZ_SEEDS_json fuzz/corpus/chromium autotests/samples/chromium)
set(VEL_FUZZ_SEEDS_firefox autotests/samples/firefox)
set(VEL_FUZZ_SEEDS_mozlz4 autotests/samples/firefox)

# A manager keeps what is left of every document it lets go of for the rest
# of the process, so each input ends with more allocations than frees and
# libFuzzer would scan for leaks after every one (ten times slower). Leaks are
# still looked for when the run ends.
set(VEL_FUZZ_OPTIONS_manager -detect_leaks=0)
set(VEL_FUZZ_OPTIONS_xbel -detect_leaks=0)
