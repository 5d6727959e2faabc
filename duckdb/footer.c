/* Makes a loadable DuckDB extension of a shared library: a copy of it with
 * the metadata footer that DuckDB reads before it loads the file.
 *
 *   footer LIBRARY EXTENSION PLATFORM EXTENSION_VERSION C_API_VERSION
 *
 * The footer is 534 bytes, laid out as a WebAssembly custom section named
 * "duckdb_signature" so that a WebAssembly extension carries it too: the
 * section's id (0), the length of what follows (531, as LEB128), the name's
 * length and the name, the length of the payload (512, as LEB128), then
 * eight fields of 32 bytes each, NUL-padded and written last field first,
 * then 256 bytes of signature, all NUL for an unsigned extension. The fields
 * are: the footer's format ("4"); the platform DuckDB was built for
 * ("linux_amd64"); for an extension on the stable C API, the oldest version
 * of that API it needs ("v1.2.0"); the extension's own version; the kind of
 * ABI ("C_STRUCT"); and three left empty. */
#include <stdio.h>
#include <string.h>

enum { field_size = 32, fields = 8, signature_size = 256 };

static int fail(const char *what, const char *path) {
  fprintf(stderr, "footer: %s %s\n", what, path);
  return 1;
}

int main(int argc, char **argv) {
  static const unsigned char header[] = {
      0x00, 0x93, 0x04, 0x10, 'd', 'u', 'c', 'k', 'd', 'b',  '_',
      's',  'i',  'g',  'n',  'a', 't', 'u', 'r', 'e', 0x80, 0x04};
  unsigned char footer[sizeof header + fields * field_size + signature_size];
  const char *field[fields] = {"4", NULL, NULL, NULL, "C_STRUCT", "", "", ""};
  char buffer[65536];
  size_t read = 0;
  FILE *library = NULL;
  FILE *extension = NULL;
  int index = 0;
  if (argc != 6) {
    fputs(
        "usage: footer LIBRARY EXTENSION PLATFORM EXTENSION_VERSION "
        "C_API_VERSION\n",
        stderr);
    return 2;
  }
  field[1] = argv[3];
  field[2] = argv[5];
  field[3] = argv[4];
  memset(footer, 0, sizeof footer);
  memcpy(footer, header, sizeof header);
  for (index = 0; index < fields; ++index) {
    const size_t length = strlen(field[index]);
    if (length > field_size) {
      fprintf(stderr, "footer: '%s' is longer than %d bytes\n", field[index],
              field_size);
      return 2;
    }
    memcpy(footer + sizeof header + (size_t)(fields - 1 - index) * field_size,
           field[index], length);
  }

  library = fopen(argv[1], "rb");
  if (library == NULL) {
    return fail("cannot read", argv[1]);
  }
  extension = fopen(argv[2], "wb");
  if (extension == NULL) {
    fclose(library);
    return fail("cannot write", argv[2]);
  }
  while ((read = fread(buffer, 1, sizeof buffer, library)) > 0) {
    if (fwrite(buffer, 1, read, extension) != read) {
      break;
    }
  }
  if (ferror(library)) {
    fclose(library);
    fclose(extension);
    return fail("cannot read", argv[1]);
  }
  fclose(library);
  if (ferror(extension) ||
      fwrite(footer, 1, sizeof footer, extension) != sizeof footer ||
      fclose(extension) != 0) {
    return fail("cannot write", argv[2]);
  }
  return 0;
}
