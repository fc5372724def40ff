# The libraries that the engine stands on. docs/architecture.md says which folder sees which.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(absl REQUIRED)
find_package(fmt REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(Deflate REQUIRED IMPORTED_TARGET libdeflate)
find_package(ZLIB REQUIRED)
pkg_check_modules(HarfBuzz REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(Woff2 REQUIRED IMPORTED_TARGET libwoff2dec)
pkg_check_modules(Brotli REQUIRED IMPORTED_TARGET libbrotlidec)
