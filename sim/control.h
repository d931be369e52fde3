#ifndef RFIDSIM_CONTROL_H
#define RFIDSIM_CONTROL_H
/*
 * Control functions of the simulated reader library (librfidsim.so), next to its two exchange
 * functions hidWriteData and hidReadData. All state is process-wide and guarded by one lock,
 * so any thread may call any function.
 */

#if defined(__GNUC__)
#define RFIDSIM_EXPORT __attribute__((visibility("default")))
#else
#define RFIDSIM_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What the next exchanges suffer, for rfidsim_inject_fault. */
enum {
    RFIDSIM_FAULT_NONE = 0,           /* clears any injected fault */
    RFIDSIM_FAULT_NO_REPLY = 1,       /* the reader never hears the frame: nothing to read */
    RFIDSIM_FAULT_WRITE_FAILURE = 2,  /* hidWriteData returns -1; the frame is lost */
    RFIDSIM_FAULT_DAMAGED_STATUS = 3, /* the reply's status byte arrives as 02 */
    RFIDSIM_FAULT_SHORT_REPLY = 4,    /* the reply stops after its status byte */
    RFIDSIM_FAULT_OVERLONG = 5,       /* the reply's length byte reads FF */
    RFIDSIM_FAULT_ERROR_CODE = 6      /* the reader answers status 01 with the chosen code */
};

/* Back to the state after loading: address 00, serial 0F 00 00 00 00 00 00 00, no cards,
 * no fault, no latency. */
RFIDSIM_EXPORT void rfidsim_reset(void);

/* Replaces the reader settings and the cards by the JSON description (see sim/README.md).
 * 0 on success; otherwise nothing changes and rfidsim_last_error() says why. */
RFIDSIM_EXPORT int rfidsim_load_field(const char* json);

/* Why this thread's last rfidsim_load_field or rfidsim_inject_fault failed; "" after a success.
 * Valid until this thread calls one of them again. */
RFIDSIM_EXPORT const char* rfidsim_last_error(void);

/* Applies `fault` to the next `times` frames written (times < 0: until reset or
 * RFIDSIM_FAULT_NONE; times 0 clears). `code` (0..255) is the error code of
 * RFIDSIM_FAULT_ERROR_CODE. 0 on success, non-zero for an unknown fault or code. */
RFIDSIM_EXPORT int rfidsim_inject_fault(int fault, int code, int times);

/* Every hidReadData sleeps `ms` (0 or less: none) before answering. */
RFIDSIM_EXPORT void rfidsim_set_latency_ms(int ms);

/* The cards of the field description, one line each in its order: "1" when the card lies in
 * the field or "0" when it was taken out, a blank, its family, a blank, and its identifier as
 * spaced hex (nothing for a family without one), then a line feed. Valid until this thread
 * calls it again. */
RFIDSIM_EXPORT const char* rfidsim_list_cards(void);

/* Takes the first card of the field with this identifier (hex, blanks allowed) out of the field
 * (`present` 0), or puts the first one taken out back (`present` 1): it comes back idle, its
 * memory as it was. 0 on success; otherwise nothing changes and rfidsim_last_error() says why. */
RFIDSIM_EXPORT int rfidsim_set_card_present(const char* identifier, int present);

#ifdef __cplusplus
}
#endif

#endif /* RFIDSIM_CONTROL_H */
