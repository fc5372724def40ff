/* Strict C99 that knows Vesk only as it is installed. */
#include <stdio.h>
#include <string.h>

#include <vesk/vesk.h>

int main(void) {
  static const uint8_t not_a_request[20] = "VESKXYZ1";
  static const char expected[] = "wire message magic is invalid";
  VeskBuffer artifact, error;
  const VeskStatus status = vesk_open(not_a_request, 1, not_a_request, sizeof not_a_request, &artifact, &error);
  /* Compared before the buffer is freed, and by length, so the message needs no terminating zero. */
  const int is_refused =
      status == VESK_INVALID_ARGUMENT && error.len == strlen(expected) && memcmp(error.ptr, expected, error.len) == 0;
  printf("status %u: %.*s\n", (unsigned)status, (int)error.len, (const char*)error.ptr);
  vesk_buffer_free(&error);
  /* Freeing must also have reset the pointer to NULL; exit code 0 needs that as well as the
     refusal. */
  return is_refused && error.ptr == NULL ? 0 : 1;
}
