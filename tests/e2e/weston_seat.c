/* A Weston module for the end-to-end tests: a seat with a keyboard that a test types on, and the
 * compositor's close of the focused window. A headless Weston has no input devices at all.
 *
 * The test connects to the Unix socket named by HIRARI_WESTON_SEAT_SOCKET and sends one line:
 *   key CODE...   presses and releases each evdev key code in turn
 *   down CODE     holds a key (a Shift), up CODE lets it go
 *   focus         answers "TITLE<TAB>APP_ID<TAB>WIDTH<TAB>HEIGHT" of the focused window, or "-"
 *   close         asks the focused window to close (xdg_toplevel.close), answers "ok" or "-"
 * and reads the one line of the answer. */
#define _GNU_SOURCE /* accept4 */
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <weston.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <wayland-server.h>

/* Exported by libweston, declared only in headers it does not install. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_seat {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    int listener;
    struct wl_event_source* source;
    struct wl_listener destroy;
    char path[sizeof(((struct sockaddr_un*)0)->sun_path)];
};

static void send_key(struct test_seat* ts, uint32_t code, enum wl_keyboard_key_state state) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_key(&ts->seat, &now, code, state, STATE_UPDATE_AUTOMATIC);
}

static struct weston_desktop_surface* focused(struct test_seat* ts) {
    struct weston_keyboard* keyboard = weston_seat_get_keyboard(&ts->seat);
    if (!keyboard || !keyboard->focus) return NULL;
    return weston_surface_get_desktop_surface(keyboard->focus);
}

static void run(struct test_seat* ts, char* line, char* answer, size_t size) {
    char* save = NULL;
    const char* verb = strtok_r(line, " \r\n", &save);
    snprintf(answer, size, "ok");
    if (!verb) {
        snprintf(answer, size, "error: empty");
    } else if (!strcmp(verb, "key") || !strcmp(verb, "down") || !strcmp(verb, "up")) {
        const char* arg;
        while ((arg = strtok_r(NULL, " \r\n", &save))) {
            uint32_t code = (uint32_t)strtoul(arg, NULL, 10);
            if (strcmp(verb, "up")) send_key(ts, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            if (strcmp(verb, "down")) send_key(ts, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
    } else if (!strcmp(verb, "focus")) {
        struct weston_desktop_surface* surface = focused(ts);
        if (!surface) {
            snprintf(answer, size, "-");
        } else {
            const char* title = weston_desktop_surface_get_title(surface);
            const char* app_id = weston_desktop_surface_get_app_id(surface);
            struct weston_geometry box = weston_desktop_surface_get_geometry(surface);
            snprintf(answer, size, "%s\t%s\t%d\t%d", title ? title : "", app_id ? app_id : "", box.width,
                     box.height);
        }
    } else if (!strcmp(verb, "close")) {
        struct weston_desktop_surface* surface = focused(ts);
        if (surface)
            weston_desktop_surface_close(surface);
        else
            snprintf(answer, size, "-");
    } else {
        snprintf(answer, size, "error: unknown command");
    }
}

static int on_connection(int fd, uint32_t mask, void* data) {
    struct test_seat* ts = data;
    (void)fd;
    (void)mask;
    int client = accept4(ts->listener, NULL, NULL, SOCK_CLOEXEC);
    if (client < 0) return 0;
    /* The test writes its line at once; a slow one cannot hold the compositor for long. */
    struct timeval wait = {2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char line[512];
    size_t used = 0;
    while (used < sizeof line - 1 && !memchr(line, '\n', used)) {
        ssize_t got = read(client, line + used, sizeof line - 1 - used);
        if (got <= 0) break;
        used += (size_t)got;
    }
    line[used] = '\0';
    char answer[1024];
    run(ts, line, answer, sizeof answer);
    size_t length = strlen(answer);
    answer[length++] = '\n';
    if (write(client, answer, length) < 0) weston_log("test seat: answer not sent: %s\n", strerror(errno));
    close(client);
    return 0;
}

static void on_compositor_destroy(struct wl_listener* listener, void* data) {
    struct test_seat* ts = wl_container_of(listener, ts, destroy);
    (void)data;
    wl_list_remove(&ts->destroy.link);
    wl_event_source_remove(ts->source);
    close(ts->listener);
    unlink(ts->path);
    weston_seat_release(&ts->seat);
    free(ts);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    const char* path = getenv("HIRARI_WESTON_SEAT_SOCKET");
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    if (!path || strlen(path) >= sizeof address.sun_path) {
        weston_log("test seat: HIRARI_WESTON_SEAT_SOCKET names no usable path\n");
        return -1;
    }
    struct test_seat* ts = calloc(1, sizeof *ts);
    if (!ts) return -1;
    ts->compositor = compositor;
    strcpy(ts->path, path);
    strcpy(address.sun_path, path);
    ts->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ts->listener < 0 || bind(ts->listener, (struct sockaddr*)&address, sizeof address) < 0 ||
        listen(ts->listener, 4) < 0) {
        weston_log("test seat: cannot listen on %s: %s\n", path, strerror(errno));
        if (ts->listener >= 0) close(ts->listener);
        free(ts);
        return -1;
    }
    weston_seat_init(&ts->seat, compositor, "test-seat");
    weston_seat_init_keyboard(&ts->seat, NULL);
    ts->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), ts->listener,
                                      WL_EVENT_READABLE, on_connection, ts);
    ts->destroy.notify = on_compositor_destroy;
    wl_signal_add(&compositor->destroy_signal, &ts->destroy);
    weston_log("test seat: listening on %s\n", path);
    return 0;
}
