// Creation, context and destruction of views, and the GL information queries.
#include "cutsolid/slview.h"

#include "cutsolid/views/viewstate.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Carries a view from a zeroed record through its OpenGL context to its destruction, and answers
// queries about the context that is current. slCreateView comes first, then slBuildView, which
// makes the context, sets its starting state and releases it again, so drawing code has to make
// the view current itself. A per-thread record names the current view and is cleared here when a
// context change makes it untrue. slDestroyView ends the cycle by freeing the context, the buffers
// and the record.
struct PlaneRow {
    const wchar_t* name;
    double x, y, z;
    // Holds a character code, so a reader must compare with '0' and not with 0.
    int32_t order;
};

// A row's position is the index callers pass and planeIndex keeps, so moving a row changes what
// stored indexes mean. Index 3 gives the angles -30, 0, -45.
constexpr PlaneRow kPlanes[10] = {
    {L"XYPLANE", 0, 0, 0, '0'},       {L"XZPLANE", -90, 0, 0, '0'},   {L"YZPLANE", -90, 0, -90, '0'},
    {L"ISOMETRIC", -30, 0, -45, '0'}, {L"ZXPLANE4", 0, 90, -90, '1'}, {L"ZYPLANE", 0, 90, 0, '4'},
    {L"YXPLANE", 0, 0, 90, '5'},      {L"ZXPLANE", 0, 90, 90, '4'},   {L"ISOMETRICX", 135, -90, 45, '2'},
    {L"ISOMETRICY", 45, -45, 0, '5'},
};

// An index outside 0 to 9 becomes 0 before it is stored, so 12 leaves planeIndex at 0. Only the
// record's fields change; both callers run slUpdateViewBox afterwards.
void TakePlaneRow(SLview* view, long index) {
    if (index < 0 || index > 9) index = 0;
    const PlaneRow& row = kPlanes[index];
    view->angle[0] = row.x;
    view->angle[1] = row.y;
    view->angle[2] = row.z;
    view->rotationOrder = row.order;
    view->planeIndex = static_cast<int32_t>(index);
}

// Stops the record from pointing at a view whose context or memory is going away. Only the calling
// thread's record is reached.
void ForgetIfCurrent(SLview* view) {
    cutsolid::CurrentViewRecord& record = cutsolid::CurrentView();
    if (record.view == view) record = {};
}

} // namespace

namespace cutsolid {

// GL keeps its current context per thread, hence one record per thread. The reference lets callers
// overwrite it.
CurrentViewRecord& CurrentView() {
    thread_local CurrentViewRecord record;
    return record;
}

// Shared by all users on the same thread, so a later use overwrites earlier contents. The storage
// is static and must not be freed.
uint32_t* PickBuffer() {
    thread_local uint32_t buffer[kPickBufferSize];
    return buffer;
}

} // namespace cutsolid

// Only for a record that owns nothing yet: zeroing drops the context, image and buffer pointers
// without freeing them.
void slClearViewRecord(SLview* view) {
    std::memset(static_cast<void*>(view), 0, sizeof(SLview));
    view->stencilStock = 1;
}

// Allocated with malloc to match the std::free in slDestroyView. Null when memory runs out.
SLview* slCreateView() {
    auto* view = static_cast<SLview*>(std::malloc(sizeof(SLview)));
    if (view) slClearViewRecord(view);
    return view;
}

void slInitGLState() {
    glShadeModel(GL_FLAT);
    glRenderMode(GL_RENDER);
    glLineWidth(1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Back image rows are packed RGB without padding. A width of 5 takes 15 bytes, but GL's
    // default alignment of 4 would step 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position0[] = {0.8f, 0.5f, 2.0f, 0.0f};
    const GLfloat position1[] = {-0.5f, -0.8f, 0.2f, 0.0f};
    // The diffuse and specular defaults of GL_LIGHT1 are black, unlike those of GL_LIGHT0, so both
    // lights are set explicitly.
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_AMBIENT, ambient);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
    }
    // GL transforms a position by the model-view in force at this call. The identity loaded above
    // therefore fixes the lights relative to the viewer, and the fourth component of 0 makes them
    // directional.
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    const GLfloat materialSpecular[] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
    glLineStipple(2, 0xAAAA);
    glPolygonOffset(1.0f, 1.0f);
}

// The pixel format is the surface's: offscreen surfaces are made with RGBA, depth 24 and stencil 8, and a
// toolkit window chooses its own when its canvas is created, so there is no format to walk here.
long slSetupViewContext(SLview* view, platform::GlSurface* dc) {
    // On a rebuild the old context goes first, released before deletion if the view has it
    // current.
    if (view->gl) {
        if (view->glCurrent) platform::GlReleaseCurrent();
        platform::GlDeleteContext(view->gl->renderContext);
        view->glCurrent = 0;
        delete view->gl;
        view->gl = nullptr;
        ForgetIfCurrent(view);
    }
    view->gl = new SLglcontext{nullptr, nullptr};
    view->gl->deviceContext = dc;
    view->glCurrent = 0;
    view->gl->renderContext = platform::GlCreateContext(dc);
    // The holder stays in view->gl with a null renderContext; a new setup or slDestroyView deletes
    // it.
    if (!view->gl->renderContext) return -1;
    // Whatever the thread had current is given up, so the current-view record no longer holds.
    if (!platform::GlMakeCurrent(view->gl->renderContext)) {
        cutsolid::CurrentView() = {};
        return -1;
    }
    view->glCurrent = 1;
    slInitGLState();
    platform::GlReleaseCurrent();
    view->glCurrent = 0;
    cutsolid::CurrentView() = {};
    return 0;
}

// The record must have been cleared before, because the setup reads view->gl to decide whether an
// old context needs deleting. A null view gives -1, a context failure -21.
long slBuildView(SLview* view, platform::GlSurface* dc, const char* /*text*/) {
    if (!view) return -1;
    if (slSetupViewContext(view, dc) != 0) return -21;
    view->width = 100;
    view->height = 100;
    view->showAxis = 0;
    for (int i = 0; i < 3; ++i) {
        view->rangeMax[i] = 100.0;
        view->rangeMin[i] = -100.0;
    }
    TakePlaneRow(view, 0);
    slUpdateViewBox(view);
    return 0;
}

void slSetViewPlane(SLview* view, long index) {
    if (!view) return;
    TakePlaneRow(view, index);
    slUpdateViewBox(view);
}

SLview* slDestroyView(SLview* view) {
    if (!view) return view;
    SLglcontext* gl = view->gl;
    // Display lists belong to a context, so it has to be current for glDeleteLists to reach them.
    if (gl && gl->renderContext && platform::GlMakeCurrent(gl->renderContext)) {
        view->glCurrent = 1;
        if (view->customAxisList != 0) glDeleteLists(view->customAxisList, 1);
        if (view->glyphsReady && glIsList(kSLglyphListBase)) glDeleteLists(kSLglyphListBase, 256);
        platform::GlReleaseCurrent();
    }
    view->customAxisList = 0;
    view->glyphsReady = 0;
    view->glCurrent = 0;
    if (gl) {
        platform::GlDeleteContext(gl->renderContext);
        delete gl;
        view->gl = nullptr;
    }
    ForgetIfCurrent(view);
    // Must run while the view still exists. It also drops the size entry kept under the image's
    // address, which a later allocation could otherwise inherit.
    slDestroyViewBackImage(view);
    slDestroyBassViewBuf(view);
    std::free(view);
    return nullptr;
}

// glGetError hands out one recorded error and clears it, so several may need repeated calls until
// null. The string belongs to GLU.
const unsigned char* slCheckOpenGLError() {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return nullptr;
    return gluErrorString(error);
}

const unsigned char* slGetOpenGLVersion() {
    return glGetString(GL_VERSION);
}

int slIsSupportOpenGLExtension(wchar_t* name) {
    if (!name || name[0] == L'\0' || std::wcschr(name, L' ')) return 0;
    std::string wanted;
    for (const wchar_t* c = name; *c; ++c) {
        // Narrowing would otherwise alias: 0x147 would turn into 0x47, the letter G.
        if (*c > 0x7F) return 0; // extension names are ASCII
        wanted.push_back(static_cast<char>(*c));
    }
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return 0;
    for (const char* p = list; *p;) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        // Comparing lengths first keeps a prefix from matching: GL_EXT_texture has 14 characters,
        // GL_EXT_texture3D has 16.
        if (static_cast<std::size_t>(end - p) == wanted.size() &&
            std::strncmp(p, wanted.c_str(), wanted.size()) == 0)
            return 1;
        p = end;
    }
    return 0;
}
