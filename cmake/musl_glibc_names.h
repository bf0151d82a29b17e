// Read before every source of the musl build (cmake/musl.cmake): libstdc++'s
// headers are configured for glibc and ask for these two of its names.
#define __GLIBC_PREREQ(major, minor) 0
#define __locale_t locale_t
