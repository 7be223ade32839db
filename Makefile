# The set-up commands: `make run`, `make package` and `make test`. Each installs what is missing first.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

BUILD_PACKAGES = cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins libsqlite3-dev libfontconfig-dev fonts-dejavu-core \
                 libpq-dev qtkeychain-qt6-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
TEST_PACKAGES  = $(BUILD_PACKAGES) xvfb xauth xdotool x11-utils openbox poppler-utils sqlite3 \
                 desktop-file-utils fonts-urw-base35 xclip imagemagick x11-xkb-utils clang-format \
                 cups printer-driver-cups-pdf libqt6printsupport6 postgresql lintian appstream dpkg-dev file \
                 dbus-daemon openssl
PACKAGE_PACKAGES = $(BUILD_PACKAGES) dpkg-dev file
BENCH_PACKAGES = $(BUILD_PACKAGES) libbenchmark-dev libxcb1-dev xvfb xauth postgresql

.PHONY: run package test bench build clean deps-build deps-package deps-test deps-bench check-format format
SOURCES = $(shell find app main_window recipe_windows printing store platform resources tests bench -name '*.cpp' -o -name '*.h')

run: deps-build
	$(MAKE) --no-print-directory configure-and-build DIR=$(BUILD) FLAGS= TARGETS=brewlio
	./$(BUILD)/brewlio

# build/brewlio_<version>_<arch>.deb; CPack's installation takes what is built, the program alone.
package: deps-package
	$(MAKE) --no-print-directory configure-and-build DIR=$(BUILD) FLAGS= TARGETS=brewlio
	cd $(BUILD) && cpack -G DEB

test: deps-test check-format
	$(MAKE) --no-print-directory configure-and-build DIR=$(BUILD) FLAGS=
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure
	$(MAKE) --no-print-directory configure-and-build DIR=$(SAN_BUILD) FLAGS=-DBREWLIO_SANITIZE=ON
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure

bench: deps-bench
	$(MAKE) --no-print-directory configure-and-build DIR=$(BUILD) FLAGS=-DBREWLIO_BENCH=ON
	cmake --build $(BUILD) --target run-benchmarks

# Fails on a source file that clang-format would change; `make format` changes them.
check-format: deps-test
	clang-format --dry-run --Werror $(SOURCES)

format:
	clang-format -i $(SOURCES)

build:
	$(MAKE) --no-print-directory configure-and-build DIR=$(BUILD) FLAGS=

configure-and-build:
	cmake -S . -B $(DIR) $(FLAGS) $(CMAKE_ARGS)
	cmake --build $(DIR) -j $(JOBS) $(if $(TARGETS),--target $(TARGETS))

deps-build:
	@./.ci/ensure-packages $(BUILD_PACKAGES)
deps-package:
	@./.ci/ensure-packages $(PACKAGE_PACKAGES)
deps-test:
	@./.ci/ensure-packages $(TEST_PACKAGES)
deps-bench:
	@./.ci/ensure-packages $(BENCH_PACKAGES)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
