// SPDX-License-Identifier: MIT
#pragma once
// The part of AutoCAD's automation model that the program calls, as a small
// stand-in for tests: the application, its documents, a document with its
// variables, blocks and model space. Members in slot order.

#include "platform/com/dispatch.h"

namespace acadrecorder {

using com::ComPtr;
using com::Variant;

// Abstract interfaces through which a client drives the recording objects. A call starts at the
// application, reaches a document directly or through the document collection, and goes on from
// there to that document's blocks or model space. Each class pairs its pure virtual members with
// an id, a name and a typeInfo() table, and the slot numbers in that table have to agree with the
// order of declaration here. The forward declarations let accessors return pointers to classes
// defined further down.
class IAcadDocument;
class IAcadDocuments;
class IAcadBlocks;
class IAcadModelSpace;

// Numbering starts at 7 because slots 0 to 6 belong to the three IUnknown and four IDispatch
// methods. A member inserted in the middle shifts every later slot, so its typeInfo() entries must
// move with it.
class IAcadApplication : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8a01}");
    static constexpr const char *interfaceName = "IAcadApplication";
    static const com::InterfaceInfo &typeInfo();

    virtual ComPtr<IAcadDocument> ActiveDocument() = 0;   // 7
    virtual ComPtr<IAcadDocuments> Documents() = 0;       // 8
    virtual bool Visible() = 0;                           // 9
    // Shares dispatch id 0x3 with the getter but has a slot of its own, as a property's put and
    // get do in COM.
    virtual void setVisible(const Variant &Visible) = 0;  // 10
    virtual void ZoomAll() = 0;                           // 11

protected:
    // Protected, so code that holds only an interface pointer cannot delete the object and has to
    // drop its reference instead.
    ~IAcadApplication() = default;
};

class IAcadDocuments : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8a02}");
    static constexpr const char *interfaceName = "IAcadDocuments";
    static const com::InterfaceInfo &typeInfo();

    virtual ComPtr<IAcadDocument> Open(const Variant &Name) = 0; // 7
    virtual qint32 Count() = 0;                                  // 8

protected:
    ~IAcadDocuments() = default;
};

class IAcadDocument : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8a03}");
    static constexpr const char *interfaceName = "IAcadDocument";
    static const com::InterfaceInfo &typeInfo();

    virtual void SetVariable(const Variant &Name, const Variant &Value) = 0; // 7
    virtual Variant GetVariable(const Variant &Name) = 0;                    // 8
    virtual QString FullName() = 0;                                          // 9
    virtual ComPtr<IAcadBlocks> Blocks() = 0;                                // 10
    virtual ComPtr<IAcadModelSpace> ModelSpace() = 0;                        // 11
    virtual void Close() = 0;                                                // 12

protected:
    ~IAcadDocument() = default;
};

class IAcadBlocks : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8a04}");
    static constexpr const char *interfaceName = "IAcadBlocks";
    static const com::InterfaceInfo &typeInfo();

    virtual void Add(const Variant &InsertionPoint, const Variant &Name) = 0; // 7

protected:
    ~IAcadBlocks() = default;
};

class IAcadModelSpace : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{5d3c1a20-7b41-4f5e-9a61-2c0e4b7d8a05}");
    static constexpr const char *interfaceName = "IAcadModelSpace";
    static const com::InterfaceInfo &typeInfo();

    virtual void InsertBlock(const Variant &InsertionPoint, const Variant &Name, const Variant &Xscale,
                             const Variant &Yscale, const Variant &Zscale, const Variant &Rotation) = 0; // 7

protected:
    ~IAcadModelSpace() = default;
};

} // namespace acadrecorder
